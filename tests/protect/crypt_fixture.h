// Test doubles for the encryption tests: a page view that records what the run shows, and a
// program whose questions are answered from a queue and recorded.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/program.h"
#include "protect/blowfish.h"
#include "protect/encryption_page.h"

namespace nimbra::test {

class RecordingCryptView : public EncryptionPageView {
 public:
  int ProgressScaleWidth() override { return scaleWidth; }
  void SetProgressMax(long long maximum) override {
    this->maximum = maximum;
    if (onProgressMax) onProgressMax();
  }
  void SetProgressValue(long long value) override { values.push_back(value); }
  void SetProgressText(const std::string& text) override { texts.push_back(text); }
  void ProcessPendingMessages() override {
    ++messagePumps;
    if (onPump) onPump();
  }
  intptr_t OwnerWindow() override { return 0x1234; }
  void EnableCryptButtons(bool enable) override { buttonStates.push_back(enable); }
  void FocusPassword() override { ++passwordFocused; }

  int scaleWidth = 202;
  long long maximum = -99;
  std::vector<long long> values;
  std::vector<std::string> texts;
  std::vector<bool> buttonStates;
  int messagePumps = 0;
  std::function<void()> onPump;         // what another program does while the window answers
  std::function<void()> onProgressMax;  // ... as a run starts on its blocks
  int passwordFocused = 0;
};

// A program on `system` whose message boxes are answered from `answers` (then No) and kept.
class CryptProgram {
 public:
  explicit CryptProgram(System& system) : program(system) {
    program.reporter.Log().SetView(&log);
    program.reporter.SetMessageAnswerer(
        [this](const std::string& text, uint32_t, const std::string&) {
          questions.push_back(text);
          if (answers.empty()) return static_cast<int>(kIdNo);
          const int answer = answers.front();
          answers.pop_front();
          return answer;
        });
  }

  std::string LastLogLine() const {
    return log.Lines().empty() ? std::string() : log.Lines().back();
  }

  Program program;
  MemoryLogView log;
  std::deque<int> answers;
  std::vector<std::string> questions;  // every box shown, questions and errors alike
};

// Passwords of these scripts have no place in a Western code page.
constexpr char kChinesePassword[] = "\xE5\xAF\x86\xE7\xA0\x81";                           // 密码
constexpr char kCyrillicPassword[] = "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C";  // пароль

// True when the system's code page holds the text, so that it makes a usable password there.
inline bool CodePageHolds(System& system, const std::string& text) {
  return system.FromAnsi(system.ToAnsi(text)) == text;
}

// New files in method 1.
inline CryptNewFile OldFormat() {
  CryptNewFile parameters;
  parameters.method = kCryptMethodEcb;
  return parameters;
}

// New files in method 2 at the smallest iteration count a reader takes, so that each derivation
// costs a fraction of the default's.
inline CryptNewFile QuickNewFormat() {
  CryptNewFile parameters;
  parameters.iterations = kCryptMinIterations;
  return parameters;
}

// Changes one byte of a file as another program would: a bit is flipped, since a fixed byte may
// be what the random body already holds there.
inline void FlipByteOfFile(System& system, const std::string& path, uint64_t at) {
  std::unique_ptr<FileHandle> file;
  char byte = 0;
  size_t got = 0;
  ASSERT_EQ(kOk, system.OpenFile(path, FileMode::kOpenExisting, &file));
  ASSERT_EQ(kOk, file->Seek(at));
  ASSERT_EQ(kOk, file->Read(&byte, 1, &got));
  ASSERT_EQ(1u, got);
  byte = static_cast<char>(byte ^ 1);
  ASSERT_EQ(kOk, file->Seek(at));
  ASSERT_EQ(kOk, file->Write(&byte, 1));
}

// Bytes that differ from block to block, so misplaced blocks show.
inline std::string Sample(size_t length) {
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
  return bytes;
}

}  // namespace nimbra::test
