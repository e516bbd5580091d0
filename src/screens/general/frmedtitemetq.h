#pragma once

#include "screens/framework/screen.h"
#include "screens/framework/store.h"

#include <memory>

namespace Ui {
class Tfrmedtitemetq;
}

namespace zop::screens {

// One element of a label layout: a text line, a barcode, a box, a line or a
// QR code, with its position, the data it prints and the settings of its
// kind. It appends an element to the layout the layout list stands on, or
// changes the element the element list stands on. The preview shows the
// layout with this element as it is being edited, framed.
class Tfrmedtitemetq : public Screen {
    Q_OBJECT
public:
    enum class Mode { New, Change };
    // Result of a new element whose layout another terminal deleted meanwhile.
    static constexpr int LayoutGone = 2;

    // A new element, as the list of every screen builds it.
    explicit Tfrmedtitemetq(QWidget* parent = nullptr);
    Tfrmedtitemetq(Mode mode, QWidget* parent = nullptr);
    ~Tfrmedtitemetq() override;


    bool novo() const { return mode_ == Mode::New; }

protected:
    void load() override;

private:
    void refresh();
    void fillFieldList(int source);
    void save();
    void leave(int result);
    void showPreview();

    std::unique_ptr<Ui::Tfrmedtitemetq> ui_;
    Mode mode_;
    DatasetStore elements_;
    const Binder& element_;
    const Binder& field_;
    // The line a new element's field list starts on, once it is filled.
    int firstFieldLine_;
    bool loading_ = false;
};

} // namespace zop::screens
