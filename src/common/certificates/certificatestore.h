#pragma once

#include "certificatesummary.h"

namespace zop {

// The user's NSS certificate database, shared with the desktop and the
// browsers; hardware tokens registered there are listed with it.
QString defaultCertificateDatabaseFolder();

// The certificates of the database in `folder` that have a private key, on
// any of its tokens, ordered by holder and then by end of validity, latest
// first. Fails with a text for the operator when the folder is missing, holds
// no database, or the database is locked or unreadable.
// Each call opens the database read-only and closes it again, so calls with
// different folders never see each other's certificates.
CertificateList listPersonalCertificates(const QString& folder);

// The personal certificate with that serial number (any spelling that
// normalizedSerial accepts); fails when the store cannot be read or holds
// no such certificate.
CertificateRead findCertificateBySerial(const QString& folder, const QString& serial);

} // namespace zop
