/*
 * Gives the four notifications empty bodies, so a listener overrides just the ones it needs.
 */
#include "Entities/ButtonListener.h"

namespace TessikFramework {

void CButtonListener::ButtonPress(const std::string&) {}
void CButtonListener::ButtonRelease(const std::string&) {}
void CButtonListener::ButtonMouseEnter(const std::string&) {}
void CButtonListener::ButtonMouseLeave(const std::string&) {}

}  // namespace TessikFramework
