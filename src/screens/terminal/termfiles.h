#pragma once

#include "common/boundedjobs.h"
#include "data/fileexchange.h"
#include "terminalbindings.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;

namespace zop::screens {

class TermTextEdit;

// The term texts of the terminal screen and their files. A file that could
// not be read, or is too long to edit here, is marked on its box (a line
// says why, the box is read-only) and a save leaves it as it is, until the
// operator chooses to type a new text in its place.
class TermFiles {
public:
    TermFiles(QWidget& form, const std::vector<terminal::TermText>& texts);

    // Reads every file on the current route; never stops on a failure.
    // Through the file service the reads run side by side, off the window's
    // thread, and together wait at most one bound: the boxes show that they
    // are being read and are filled, or marked, as each read ends.
    void load();
    // Whether a read has not ended yet.
    bool reading() const;
    // Returns once every read has ended (at most the bound), its box filled
    // or marked; the window repaints meanwhile but takes no input.
    void finishReading();

    // One file a save writes, as decided before the first write.
    struct Write {
        QString fileName;
        QString text; // lines, each followed by CR LF
        bool toRoute = true; // false: the server's copy stays as it is
        Untravelled untravelled = Untravelled::Refuse;
        bool toLocalCopy = false; // the copy on this computer, on a server installation
    };
    // What a save is to write, with everything that can stop it found now:
    // a box whose text cannot be stored throws zop::Error naming it; a text
    // that the code page or the route cannot take is said (nothing). The
    // operator chooses here, for each text holding characters the file
    // service cannot carry, to send it with them replaced or to leave the
    // server's copy alone.
    std::optional<std::vector<Write>> plan() const;
    // Writes them all; "file where: reason" for each write that failed.
    QStringList write(const std::vector<Write>& writes) const;

private:
    struct Box {
        const char* fileName;
        TermTextEdit* edit;
        QLabel* note;
        QPushButton* retype;
        bool unread = false; // the file is left alone by a save
    };
    static void show(Box& box, const TextRead& read);
    static void showReading(Box& box);
    static void mark(Box& box, const QString& why);
    static void retype(Box& box);

    std::vector<Box> boxes_;
    std::unique_ptr<BoundedJobs<TextRead>> reads_;
};

} // namespace zop::screens
