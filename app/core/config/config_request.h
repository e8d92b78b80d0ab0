#pragma once
// Provisioning: the device asks the provisioning service for its configuration file with the
// installer's password and writes the file it gets. The password is sent once: it is never logged
// or stored.

#include <QString>

#include <QCoroTask>

enum class ConfigRequestOutcome {
    Written,       // the file was written under `serial`: the app can restart into it
    Refused,       // the service refused (wrong password, unknown serial) or sent no file
    WriteFailed,   // the file came but could not be written
    RequestFailed, // no answer; the client has already reported it (log entry and banner)
};

// Posts "/device-provisioning" with `serial` and `password` to the provisioning address. On
// success the serial becomes the config box's "SN" (the file is named after it) and the file is
// written; a refusal changes nothing.
QCoro::Task<ConfigRequestOutcome> requestConfigFile(QString serial, QString password);

// Remembers whether the serial sent was typed by the installer (a virtual device) or the device's own.
void rememberSerialForced(bool forced);
