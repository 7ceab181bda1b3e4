#pragma once

class TDM;

// Registers the SMS windows: the notices of amounts due (module 300) and the greetings (home page).
void registerMessagingWindows(TDM& dataModule);
