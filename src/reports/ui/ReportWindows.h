#pragma once

#include "widgets/HomePage.h"

class TDM;

// The home page of the main window.
HomePage::Factory homePageFactory(TDM& dataModule);
