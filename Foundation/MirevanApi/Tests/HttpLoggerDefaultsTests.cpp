#include <MirevanApi/HttpLoggerDefaults.h>

#include <Logger/Logger.h>
#include <LoggerTesting/RecordingLogHandler.h>
#include <Net/URLRequest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mirevan;

TEST(HttpLoggerDefaultsTests, TheDefaultLoggerMasksBodiesAndQueryValues) {
    std::vector<std::string> lines;
    {
        mirevan::testing::ScopedLogRecording recording;

        platform::net::URLRequest form(*platform::URL::parse("https://h/api/sign_in?email=a%40b.c"));
        form.httpMethod = "POST";
        form.setValue("t0k3n", "X-Auth-Token");
        form.httpBody = platform::Data(std::string("email=a%40b.c&password=hunter2"));
        platform::net::URLRequest json(*platform::URL::parse("https://h/api/profile"));
        json.httpMethod = "PATCH";
        json.httpBody = platform::Data(std::string(R"({"profile":{"birthday":"2000-01-01","name":"Ada"}})"));
        makeDefaultHttpLogger()->willSend(form);
        makeDefaultHttpLogger()->willSend(json);
        lines = recording->lines();
    }

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0],
        "POST > https://h/api/sign_in?email=*** \\\n\t-H \"X-Auth-Token: ***\" \\\n\t-d \"*** (30 bytes)\"");
    EXPECT_EQ(
        lines[1],
        "PATCH > https://h/api/profile \\\n\t-d \"{\"profile\":{\"birthday\":\"***\",\"name\":\"Ada\"}}\"");
}
