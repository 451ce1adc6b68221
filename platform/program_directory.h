// The folder of the running program, from which it finds the files only it
// uses (its helper program, its workbook writer), so that an installation
// can be moved as a whole.
#pragma once

#include <filesystem>

namespace kestrova {

// Empty where the system does not say.
std::filesystem::path programDirectory();

}  // namespace kestrova
