#pragma once

#include "screens/framework/screen.h"
#include "screens/framework/store.h"

#include <memory>

namespace Ui {
class Tfrmconfetq;
}

namespace zop::screens {

class Tfrmedtitemetq;

// The label layouts of the suite: the list of layouts, the printer settings
// of each, and its elements, edited in the element editor, beside a preview
// of the label drawn from the stored elements.
class Tfrmconfetq : public Screen {
    Q_OBJECT
public:
    explicit Tfrmconfetq(QWidget* parent = nullptr);
    ~Tfrmconfetq() override;


    // True while the edit page works on a layout not saved yet.
    bool novaEtiqueta() const { return nova_etiqueta_; }

protected:
    void load() override;

private:
    void watchLabelSize();
    void showEditPage(bool nova);
    void showListPage();
    void editPageShown();
    void saveLayout();
    void appendLayout();
    void deleteLayout();
    void newElement();
    void changeElement();
    void deleteElement();
    void openElementEditor(bool novo);
    void reloadElements();
    void refreshPreview();
    // The layout was deleted by another terminal: say so, show the list again.
    void layoutGone();
    void reloadLayouts(int position);
    QVariant currentLayoutCode() const;

    std::unique_ptr<Ui::Tfrmconfetq> ui_;
    DatasetStore layouts_;
    const Binder& layout_;
    bool nova_etiqueta_ = false;
};

} // namespace zop::screens
