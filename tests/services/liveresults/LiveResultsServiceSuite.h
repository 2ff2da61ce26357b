#pragma once
// A test suite that talks to one live results service process, started once
// for the suite on a free port and trusted through HttpsTestOverrides.

#include <gtest/gtest.h>

#include "core/Https.h"
#include "tests/support/LiveResultsServiceProcess.h"

class LiveResultsServiceSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        service_ = new LiveResultsServiceProcess(QStringLiteral(TINDREL_LIVERESULTS_SERVICE));
        ASSERT_TRUE(service_->Start()) << service_->Err().toStdString();
        SetHttpsTestOverrides({service_->CertPath(), 15});
    }
    static void TearDownTestSuite()
    {
        ClearHttpsTestOverrides();
        if (service_) {
            EXPECT_EQ(service_->Stop(), 0);
        }
        delete service_;
        service_ = nullptr;
    }

    inline static LiveResultsServiceProcess* service_ = nullptr;
};
