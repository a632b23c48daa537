// The entry and option dialogs that the main window opens, each existing once: created
// on first use, destroyed by its OK or Cancel. Every opener prepares the dialog for its
// target (channel and item); the dialog keeps that target until its OK, whatever other
// openers do with the shared edit block meanwhile.
#include "mainwindow/MainDisp.h"

#include "controls/chart/Varkel_ChartCtl.h"
#include "core/Model.h"
#include "core/RangeRules.h"
#include "dialogs/DialogOwner.h"
#include "dialogs/Select_Disp.h"
#include "dialogs/Setting3_Disp.h"
#include "dialogs/Setting_Disp.h"
#include "dialogs/SubDisp_Chname.h"
#include "dialogs/SubDisp_comm.h"
#include "line/LineWork.h"
#include "mainwindow/pages/ChartPage.h"

#include <QPointer>

struct MainDisp::DialogSet {
    DialogOwner<Setting_Disp> setting;
    DialogOwner<Setting4_Disp> setting4;
    DialogOwner<Select_Disp> select;
    DialogOwner<Setting3_Disp> setting3;
    DialogOwner<SubDisp_comm> comm;
    DialogOwner<SubDisp_Chname> chname;

    explicit DialogSet(MainDisp *w)
        : setting([w] { return w->wakeOnAccept(new Setting_Disp(w->m_model, w->m_settings, w)); }),
          setting4([w] { return w->wakeOnAccept(new Setting4_Disp(w->m_model, w->m_settings, w)); }),
          select([w] { return w->wakeOnAccept(new Select_Disp(w->m_model, w->m_settings, w)); }), setting3([w] {
              Varkel_ChartCtl *chart = w->m_chart->ui().Varkel_ChartCtl1;
              auto *d = new Setting3_Disp(w->m_model, &chart->chartFiles(), w);
              QPointer<Varkel_ChartCtl> c(chart);
              d->setYScaleHigh = [c](const QString &t) {
                  if (c)
                      c->setYScaleHigh(t);
              };
              d->setYScaleLow = [c](const QString &t) {
                  if (c)
                      c->setYScaleLow(t);
              };
              return d;
          }),
          comm([w] {
              auto *d = new SubDisp_comm(w->m_model, w->m_settings, w);
              // OK (or a close without it) lets the next retry tick test the port again.
              QObject::connect(d, &SubDisp_comm::portRetry, w, [w] {
                  if (w->m_line)
                      w->m_line->portDialogAccepted();
              });
              return d;
          }),
          chname([w] {
              auto *d = new SubDisp_Chname(w->m_settings, w);
              d->CHname_read = [w] { w->CHname_read(); };
              return d;
          })
    {
    }
};

void MainDisp::DialogSetDeleter::operator()(DialogSet *d) const
{
    delete d;
}

// The posted write is served now rather than at the scheduler's next slow tick.
template<class D>
D *MainDisp::wakeOnAccept(D *d)
{
    connect(d, &QDialog::accepted, this, [this] {
        if (m_line)
            m_line->wake();
    });
    return d;
}

MainDisp::DialogSet &MainDisp::dialogs()
{
    if (!m_dialogs)
        m_dialogs.reset(new DialogSet(this));
    return *m_dialogs;
}

Setting_Disp *MainDisp::settingDisp() const
{
    return m_dialogs ? m_dialogs->setting.existing() : nullptr;
}

Setting_Disp *MainDisp::setting4Disp() const
{
    return m_dialogs ? m_dialogs->setting4.existing() : nullptr;
}

Select_Disp *MainDisp::selectDisp() const
{
    return m_dialogs ? m_dialogs->select.existing() : nullptr;
}

Setting3_Disp *MainDisp::setting3Disp() const
{
    return m_dialogs ? m_dialogs->setting3.existing() : nullptr;
}

SubDisp_comm *MainDisp::subDispComm() const
{
    return m_dialogs ? m_dialogs->comm.existing() : nullptr;
}

SubDisp_Chname *MainDisp::subDispChname() const
{
    return m_dialogs ? m_dialogs->chname.existing() : nullptr;
}

void MainDisp::openSetting_Disp(const QString &nowText)
{
    // Limits of (EditCh, Sel_item) into the edit block; the dialog takes them, the
    // target and the label texts as its own.
    const RangeResult range = SetRange_disp(m_model, nowText);
    DialogSet &d = dialogs();
    d.setting.get()->prepare(range);
    d.setting.show();
}

void MainDisp::openSelect_Disp()
{
    DialogSet &d = dialogs();
    d.select.get()->prepare();
    d.select.show();
}

void MainDisp::openSetting4_Disp(const RangeResult &range)
{
    // The bar graph has set EditCh and Sel_item (a scaling limit) and filled the edit block.
    DialogSet &d = dialogs();
    d.setting4.get()->prepare(range);
    d.setting4.show();
}

void MainDisp::openSetting3_Disp(const QString &nowText)
{
    // The chart has set YScale_edit (0 high limit, 1 low limit).
    DialogSet &d = dialogs();
    d.setting3.get()->prepare(nowText);
    d.setting3.show();
}

void MainDisp::openSubDisp_comm()
{
    DialogSet &d = dialogs();
    d.comm.get()->prepare(); // port and speed texts from the store, Port_wait set
    d.comm.show();
}

void MainDisp::setCommPortTexts(const QString &port, const QString &speed)
{
    // The settings restore's first touch creates the dialog hidden; its load takes the
    // stored time-out choice.
    dialogs().comm.get()->setPortTexts(port, speed);
}

void MainDisp::mnuCHname_Click()
{
    DialogSet &d = dialogs();
    d.chname.get()->prepare();
    d.chname.show();
}
