// What the desktop session is told about restarting the program: the session
// manager asks for it when it saves the session, and the program's answer is
// the restart hint it leaves on the manager.

#include <QSessionManager>

#include "AppFixture.h"

TEST_F(AppFixture, SessionIsAskedToRestartTheProgramIfItWasRunning)
{
    auto* manager = qApp->findChild<QSessionManager*>();
    ASSERT_NE(manager, nullptr) << "the offscreen platform has a session manager";
    // Something the program never asks for, so that an answer that is not
    // given shows.
    manager->setRestartHint(QSessionManager::RestartAnyway);
    emit qApp->saveStateRequest(*manager);
    EXPECT_EQ(manager->restartHint(), QSessionManager::RestartIfRunning);
}
