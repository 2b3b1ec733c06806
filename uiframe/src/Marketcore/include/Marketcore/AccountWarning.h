// Once per day and trading account: asks the account service whether the logged-in futures account is
// (about to become) dormant, whether the holder's ID card is about to expire and whether the holder has
// lost contact, then shows one modal warning per positive answer in that order; also posts the user's
// reactions and other events to the event service. Bodies are AES-enciphered JSON in {"RequestBody": …}.
// Thread: UI thread (requests, their ends and the dialogs; no lock).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mfc/cstring.h"
#include "win/types.h"

class ReqHttpToJson;

namespace AccountWarning {

struct Answer;

// −1 when `to` is earlier than `from`, 0 when equal, else the whole days between the two local
// midnights; 9999 when a date cannot be converted.
int32_t DaysBetween(int32_t from, int32_t to);

class AccountWarningInterface {
 public:
  static AccountWarningInterface* GetInstance();
  static void ReleaseInstance();
  ~AccountWarningInterface();  // ends the running requests
  AccountWarningInterface(const AccountWarningInterface&) = delete;
  AccountWarningInterface& operator=(const AccountWarningInterface&) = delete;

  // The daily check of the logged-in account. Returns 0.
  int RequestAccountWarningInfo(unsigned int window);
  // Event records; ReqAccountDot only with an account logged in. Texts in code page 936. Return 0.
  int ReqAccountDot(std::string eventType, std::string eventStatus, std::string eventTime);
  int ReqDataLog(std::string eventType, std::string eventStatus, std::string eventTime);

  // Answers, read by the warning dialog; it sets the shown flags.
  int32_t primaryStatus = 0;
  int32_t willBeFreezeDate = 0;
  int32_t thresholdDays = 0;
  bool accountShown = false;
  int32_t daysToFreeze = 0;
  int32_t idCardValidityEnd = 0;
  int32_t remindDays = 0;
  bool cardShown = false;
  int32_t daysToCardEnd = 0;
  bool contactShown = false;
  bool lostContact = false;
  CString mobileTail;

  // The handling of one status answer's body (0 account, 1 ID card, 2 contact) without counting it
  // down: what an answer changes in the members and the warnings to show. For tests and fuzzing.
  void ApplyAnswerBody(int kind, const std::string& body);

  // For tests: the warning kinds waiting to be shown and the last request id.
  const std::vector<int32_t>& WarningsToShow() const { return warningsToShow; }
  int32_t LastRequestId() const { return requestCounter; }
  // For tests: status answers still awaited since the last check began (none left once the warnings were shown).
  int32_t PendingAnswers() const { return pendingAnswers; }

  static AccountWarningInterface* m_pInstance;

 private:
  enum Kind { kAccount, kCard, kContact, kEvent, kKinds };

  AccountWarningInterface() = default;
  int RequestAccountStatus();
  int RequestCardStatus();
  int RequestContactStatus();
  int RequestStatus(Kind kind);
  int RequestEvent(bool needsAccount, const std::string& type, const std::string& status, const std::string& time);
  ReqHttpToJson* Renew(Kind kind);
  void OnHttpWorkEndAccountStatus(int requestId);
  void OnHttpWorkEndCardStatus(int requestId);
  void OnHttpWorkEndContactStatus(int requestId);
  void OnHttpWorkEndAccountDot(int requestId);
  void ApplyStatus(int kind, Answer& answer);
  static void ProcessMobileInfo(CString& text);
  void HandlePendingRequests();
  void ShowWarningsInOrder();
  void Queue(int32_t kind);

  ReqHttpToJson* m_requests[kKinds] = {};
  int32_t pendingAnswers = 0;
  std::vector<int32_t> warningsToShow;
  int32_t requestCounter = 0;
  unsigned int ownerWindow = 0;
};

}  // namespace AccountWarning
