#pragma once

#include <QString>

namespace zop {

// The program's own settings file, "configsistema.ini" in the working folder.
// It holds the secrets that used to be built into the program, with their
// historic values as defaults; it is created readable by its owner only.
class AppSettings {
public:
    // Creates the file when missing and writes the settings it lacks, once.
    // Never throws: a file that cannot be made or written, or that is no
    // regular file of a sane size, leaves the defaults in use and the
    // reason in problem().
    explicit AppSettings(const QString& folder);

    QString fileName() const { return file_; }
    QString problem() const { return problem_; }

    // Passwords given to both database sessions for the suite's protected tables.
    QString tablePassword1() const;
    QString tablePassword2() const;
    // Filled into an empty server password box after a successful server search.
    QString defaultServerPassword() const;

    // The NSS certificate database that the certificate chooser lists: the
    // user's shared one unless the installer names another.
    QString certificateDatabaseFolder() const;

    // Roots trusted for the tax authority's servers besides the system's
    // store (the ICP-Brasil chain, which Debian's store lacks): the folder
    // "raizes-icp-brasil" beside this file unless the installer names another.
    QString sefazRootsFolder() const;
    // The address of a state's service-status query when a shop's proxy (or
    // a test) stands in for its authorizer; "" uses the program's table.
    QString sefazStatusOverride(const QString& uf) const;

    // Any other value, with the default written back when the key is missing.
    // A file that is no regular file of a sane size is left alone: the
    // default is used.
    QString value(const QString& key, const QString& defaultValue) const;

private:
    // Why the file cannot be used (no regular file, or too large); "" when it can.
    QString unusableReason() const;

    QString file_;
    QString problem_;
};

} // namespace zop
