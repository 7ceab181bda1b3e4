/*
 * Takes a screenshot of each smaller window, with three tenanted units in the database so that the
 * windows have rows to show. Each unit gets one reading for 202403. The reading rows are then
 * given their unit's tenant name, and every window is shown, grabbed and saved under its class
 * name into the shared screenshot folder. The module code is set before the password form is
 * built. The last check confirms that the tenant file window loaded all three tenancies.
 */
#include "admin/EstateBuilder.h"
#include "WindowTest.h"
#include "premises/ui/TfrmClient1.h"
#include "premises/ui/TfrmClient_dr.h"
#include "premises/ui/TfrmFwsx.h"
#include "premises/ui/TfrmSel_client.h"
#include "premises/ui/TfrmSel_fw.h"
#include "reports/ui/Tfrm_pljs.h"
#include "shell/ui/AppWindows.h"
#include "shell/ui/TfrmSmallForm.h"
#include "shell/ui/TfrmWelcome.h"
#include "tenancy/ui/TfrmYskbg.h"

// PNGs of the smaller windows, for review.
class MoreScreenshotsTest : public WindowTest {};

TEST_F(MoreScreenshotsTest, TenantFileForcedChangeOrderBatchLockAndPassword)
{
    EstateBuilder build(dm->db());
    for (int i = 1; i <= 3; ++i) {
        EstateBuilder::LetUnit lease;
        // The units are coded A#101, A#102 and A#103, with tenants 租户1 to 租户3.
        lease.code = QStringLiteral("A#10%1").arg(i);
        lease.tenant = QStringLiteral("租户%1").arg(i);
        const int unit = build.letUnit(lease);
        build.reading(unit, 202403, {10, 20, 300, 5, 1, 2, 150, 1});
    }
    // Copies each unit's tenant name from `client_into` into `cb.lxr`, matched on `fw_id`.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("update cb set lxr = (select zkhname from client_into where fw_id = cb.fw_id)")));
    // `processEvents` runs after `show` so that layout and painting are done before the grab.
    const auto save = [](QWidget& window, const char* name) {
        window.show();
        QApplication::processEvents();
        EXPECT_TRUE(window.grab().save(screenshotFolder() + QLatin1Char('/') + QString::fromLatin1(name)));
    };
    TfrmClient1 file(*dm);
    save(file, "TfrmClient1.png");
    TfrmYskbg forced(*dm, QString());
    save(forced, "TfrmYskbg.png");
    TfrmFwsx order(*dm);
    save(order, "TfrmFwsx.png");
    Tfrm_pljs lock(*dm, QDate(2024, 3, 1), QDate(2024, 3, 31));
    save(lock, "Tfrm_pljs.png");
    // The module code is shared program state. It is set here, before the password form is built,
    // and it stays set for the windows that follow.
    ProgramValues::current().CurrentModuleCode = 40;
    TfrmSmallForm password(*dm);
    save(password, "TfrmSmallForm.png");
    TfrmSel_fw unitPicker(*dm);
    save(unitPicker, "TfrmSel_fw.png");
    TfrmSel_client tenantPicker(*dm);
    save(tenantPicker, "TfrmSel_client.png");
    TfrmClient_dr import(*dm);
    save(import, "TfrmClient_dr.png");
    TfrmWelcome welcome(dm->settings());
    save(welcome, "TfrmWelcome.png");
    EXPECT_EQ(file.tenancies().rowCount(), 3);
}
