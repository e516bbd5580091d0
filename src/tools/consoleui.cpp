/*
 * Reads one secret line from standard input, with the prompt on the error output so that standard
 * output carries none of it.
 */
#include "consoleui.h"

#include <iostream>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace zop::tools {

QString readSecret(const QString& prompt)
{
    QTextStream err(stderr);
    std::string line;
#ifdef Q_OS_UNIX
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        err << prompt << Qt::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::getline(std::cin, line);
    // With echo off the typed Enter did not show either, so the cursor is moved on here.
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        err << Qt::endl;
    }
#else
    err << prompt << Qt::flush;
    std::getline(std::cin, line);
#endif
    return QString::fromStdString(line).trimmed();
}

} // namespace zop::tools
