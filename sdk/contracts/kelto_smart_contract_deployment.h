#pragma once
// The asset contracts' deployment message. It carries no contract code:
// BYTECODE is "0x", and nothing in the SDK deploys a contract.

#include <string>

#include "platform/ethereum/messages.h"

namespace KeltoServices::Contracts {

class KeltoSmartContractDeploymentBase : public platform::eth::ContractDeploymentMessage {
 public:
  static inline const std::string BYTECODE = "0x";
  KeltoSmartContractDeploymentBase() : ContractDeploymentMessage(BYTECODE) {}
  explicit KeltoSmartContractDeploymentBase(std::string byteCode)
      : ContractDeploymentMessage(std::move(byteCode)) {}
};

class KeltoSmartContractDeployment : public KeltoSmartContractDeploymentBase {
 public:
  KeltoSmartContractDeployment() = default;
  explicit KeltoSmartContractDeployment(std::string byteCode)
      : KeltoSmartContractDeploymentBase(std::move(byteCode)) {}
};

}  // namespace KeltoServices::Contracts
