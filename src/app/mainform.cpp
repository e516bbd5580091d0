#include "mainform.h"

namespace zop {

namespace {

MainForm* instance = nullptr;

} // namespace

MainForm::~MainForm()
{
    if (instance == this)
        instance = nullptr;
}

void MainForm::becomeMainForm()
{
    instance = this;
}

MainForm* mainForm()
{
    return instance;
}

QWidget* mainWindow()
{
    return instance;
}

} // namespace zop
