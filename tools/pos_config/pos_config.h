#pragma once
// The pos-config command line, apart from main() so that it can be driven with any streams.
//
//   pos-config encrypt --serial SN [--key-piece P] [--in file.json] --out 8m_SN.conf
//   pos-config decrypt --serial SN [--key-piece P] --in file.conf
//
// The key piece may come from POS_CONFIG_KEY_PIECE instead of the command line (which other users of
// the machine can read in the process list).

#include <QStringList>
#include <QTextStream>

// Exit codes: 0 done, 1 failure (unreadable input, wrong key, not JSON), 2 wrong usage.
int runPosConfig(const QStringList& arguments, QTextStream& out, QTextStream& err);
