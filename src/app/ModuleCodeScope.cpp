/*
 * Keeps the current module code and the one dispatched before it, and when destroyed puts the
 * earlier code back as current.
 */
#include "ModuleCodeScope.h"

#include "ModuleDispatch.h"
#include "ProgramValues.h"

ModuleCodeScope::ModuleCodeScope()
    : m_code(ProgramValues::current().CurrentModuleCode), m_previous(ModuleDispatch::previousCode())
{
}

ModuleCodeScope::~ModuleCodeScope() { ProgramValues::current().CurrentModuleCode = m_previous; }
