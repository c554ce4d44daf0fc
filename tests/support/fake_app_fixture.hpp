#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fake_app.hpp"
#include "support/temp_dir.hpp"

namespace support {

// A temporary folder with the app's socket path in it, and the fake app listening there once
// a test gives its script.
class FakeAppTest : public testing::Test {
 protected:
  // Puts a fake app playing `script` on the socket, in place of any earlier one.
  void serve(std::vector<FakeApp::Step> script);
  FakeApp& app() { return *m_app; }

  TempDir m_dir;
  std::string m_socket = (m_dir.path() / "s.sock").string();
  std::unique_ptr<FakeApp> m_app;
};

}  // namespace support
