// SPDX-License-Identifier: MIT
pragma solidity ^0.8.24;

import {KeltoAssetToken} from "./KeltoAssetToken.sol";

contract KeltoAvatars is KeltoAssetToken {
    constructor(address initialOwner) KeltoAssetToken("Kelto Avatars", "KAVA", initialOwner) {}
}
