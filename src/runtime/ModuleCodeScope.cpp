/*
 * Saves the current and previous module codes on construction, and puts the previous one back as
 * current on destruction.
 */
#include "runtime/ModuleCodeScope.h"

#include "runtime/ProgramValues.h"

ModuleCodeScope::ModuleCodeScope()
    : m_code(ProgramValues::current().CurrentModuleCode), m_previous(ProgramValues::current().PreviousModuleCode)
{
}

ModuleCodeScope::~ModuleCodeScope() { ProgramValues::current().CurrentModuleCode = m_previous; }
