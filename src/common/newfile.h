#pragma once

#include <QFileDevice>
#include <QString>

namespace zop {

// Read and write for the owner only: files that hold secrets.
inline constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Read and write for the owner and the group: a shop's database that every
// terminal's account in the group opens.
inline constexpr QFileDevice::Permissions ownerAndGroup =
    ownerOnly | QFileDevice::ReadGroup | QFileDevice::WriteGroup;

// Creates an empty file with exactly these permissions when none is there,
// and returns true; an existing file is left as its owner keeps it (its
// mode is never changed) and gives false. Two programs racing here create
// it once. Throws zop::Error naming the file when it cannot be created.
bool createFileOnce(const QString& fileName, QFileDevice::Permissions permissions);

} // namespace zop
