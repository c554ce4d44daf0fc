#include "support/fake_app_fixture.hpp"

#include <utility>

namespace support {

void FakeAppTest::serve(std::vector<FakeApp::Step> script) {
  m_app.reset();  // the earlier one's socket file goes first
  m_app = std::make_unique<FakeApp>(m_socket, std::move(script));
}

}  // namespace support
