#pragma once
// Keeps one dialog window: created hidden on first use, destroyed when the operator
// closes it (OK, Cancel, title-bar close), created afresh on the next use.
//
//   DialogOwner<Setting_Disp> setting{[this] { return new Setting_Disp(model, settings, this); }};
//   setting.get()->prepare(...);   // first touch creates it hidden
//   setting.show();                // modeless, brought to the front when already shown
//
// The dialogs set WA_DeleteOnClose themselves. Qt deletes them later, from the event
// loop; the owner forgets a dialog as soon as it has finished, so a use right after OK
// or Cancel already gets a new window and never the closing one.
#include <QDialog>
#include <QPointer>

#include <functional>
#include <utility>

template<class D>
class DialogOwner
{
public:
    using Factory = std::function<D *()>;

    explicit DialogOwner(Factory make) : m_make(std::move(make)) {}
    DialogOwner(const DialogOwner &) = delete;
    DialogOwner &operator=(const DialogOwner &) = delete;
    // A dialog still alive when its owner goes goes with it.
    ~DialogOwner() { delete m_dlg.data(); }

    // The dialog, created hidden when it does not exist.
    D *get()
    {
        if (!m_dlg) {
            D *d = m_make();
            m_dlg = d;
            QObject::connect(d, &QDialog::finished, d, [this, d] {
                if (m_dlg == d)
                    m_dlg.clear();
            });
        }
        return m_dlg.data();
    }

    // The dialog when it exists, else nullptr; never creates it.
    D *existing() const { return m_dlg.data(); }
    bool exists() const { return !m_dlg.isNull(); }
    bool isShown() const { return m_dlg && m_dlg->isVisible(); }

    // Shows the dialog modeless (creating it when needed) and brings it to the front.
    D *show()
    {
        D *d = get();
        d->show();
        d->raise();
        d->activateWindow();
        return d;
    }

private:
    Factory m_make;
    QPointer<D> m_dlg;
};
