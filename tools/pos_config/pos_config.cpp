#include "pos_config.h"

#include "core/config/config_cipher.h"

#include <QCommandLineParser>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>

namespace {

const QString kUsage =
    QStringLiteral("usage: pos-config encrypt --serial SN [--key-piece P] [--in file.json] --out 8m_SN.conf\n"
                   "       pos-config decrypt --serial SN [--key-piece P] --in file.conf\n"
                   "The key piece may also be given in POS_CONFIG_KEY_PIECE.\n");

std::optional<QByteArray> readInput(const QString& path, QTextStream& err)
{
    QFile file;
    bool opened = false;
    if (path.isEmpty() || path == u"-")
        opened = file.open(stdin, QIODevice::ReadOnly);
    else {
        file.setFileName(path);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened) {
        err << "pos-config: cannot read " << (path.isEmpty() ? QStringLiteral("standard input") : path) << ": "
            << file.errorString() << Qt::endl;
        return std::nullopt;
    }
    return file.readAll();
}

int encrypt(const QByteArray& key, const QString& in, const QString& out, QTextStream& err)
{
    const auto input = readInput(in, err);
    if (!input)
        return 1;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*input, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        err << "pos-config: the input is not one JSON object" << Qt::endl;
        return 1;
    }
    const QString text = encryptConfig(doc.object(), key);
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) < 0 || !file.commit()) {
        err << "pos-config: cannot write " << out << ": " << file.errorString() << Qt::endl;
        return 1;
    }
    return 0;
}

int decrypt(const QByteArray& key, const QString& in, QTextStream& out, QTextStream& err)
{
    const auto input = readInput(in, err);
    if (!input)
        return 1;
    const DecryptedConfig config = decryptConfig(*input, key);
    if (config.status != ConfigFileStatus::Ok) {
        err << "pos-config: cannot read the file: " << configStatusName(config.status) << Qt::endl;
        return 1;
    }
    out << QJsonDocument(config.values).toJson(QJsonDocument::Indented);
    out.flush();
    return 0;
}

} // namespace

int runPosConfig(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("encrypt or decrypt"));
    const QCommandLineOption serial(QStringLiteral("serial"), QStringLiteral("The device's serial number."),
                                    QStringLiteral("SN"));
    const QCommandLineOption keyPiece(QStringLiteral("key-piece"),
                                      QStringLiteral("The constant piece of the key (else POS_CONFIG_KEY_PIECE)."),
                                      QStringLiteral("P"));
    const QCommandLineOption in(QStringLiteral("in"), QStringLiteral("Input file (standard input when absent)."),
                                QStringLiteral("file"));
    const QCommandLineOption outFile(QStringLiteral("out"), QStringLiteral("Output file (encrypt)."),
                                     QStringLiteral("file"));
    parser.addOptions({serial, keyPiece, in, outFile});
    parser.addHelpOption();
    if (!parser.parse(arguments)) {
        err << "pos-config: " << parser.errorText() << "\n" << kUsage;
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << kUsage;
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    const QString command = positional.value(0);
    if (positional.size() != 1 || (command != u"encrypt" && command != u"decrypt") || !parser.isSet(serial)
        || (command == u"encrypt" && !parser.isSet(outFile))) {
        err << kUsage;
        return 2;
    }
    const QString piece =
        parser.isSet(keyPiece) ? parser.value(keyPiece) : qEnvironmentVariable("POS_CONFIG_KEY_PIECE");
    if (piece.isEmpty()) {
        err << "pos-config: no key piece (--key-piece or POS_CONFIG_KEY_PIECE)" << Qt::endl;
        return 2;
    }
    QByteArray key;
    try {
        key = configKey(piece, parser.value(serial));
    } catch (const ConfigKeyError& e) {
        err << "pos-config: " << e.what() << Qt::endl;
        return 2;
    }
    try {
        if (command == u"encrypt")
            return encrypt(key, parser.value(in), parser.value(outFile), err);
        return decrypt(key, parser.value(in), out, err);
    } catch (const std::exception& e) {
        err << "pos-config: " << e.what() << Qt::endl;
        return 1;
    }
}
