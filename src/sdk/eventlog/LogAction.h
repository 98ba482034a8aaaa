#pragma once

/// The names under which the log collector knows the steps of the SDK.
namespace ZUB::LogAction {

// Events, which are sent at once.
constexpr const char* CN_CHANNEL_LOGIN_INIT = "channel_login_init";
constexpr const char* CN_CHANNEL_LOGIN = "channel_login";
constexpr const char* CN_CHANNEL_LOGOUT = "channel_logout";
constexpr const char* CN_CHANNEL_REFRESH_TOKEN = "channel_refresh_token";
constexpr const char* CN_CHANNEL_GET_USER_INFO = "channel_get_user_info";
constexpr const char* CN_ZUB_LOGIN = "zub_login";
constexpr const char* CN_ZUB_LOGIN_AUTH = "zub_login_auth";
constexpr const char* CN_ZUB_CHARACTER_AUTH = "zub_character_auth";
constexpr const char* CN_CHANNEL_PAY_INIT = "channel_pay_init";
constexpr const char* CN_CHANNEL_GET_PRODUCT_LIST = "channel_gpl";
constexpr const char* CN_CHANNEL_BUY = "channel_buy";
constexpr const char* CN_CHANNEL_BUY_RESULT = "channel_buy_result";
constexpr const char* CN_CHANNEL_CONSUME = "channel_consume";
constexpr const char* CN_CHANNEL_ACKNOWLEDGE = "channel_acknowledge";
constexpr const char* CN_PUSH_REGISTER = "push_register";
constexpr const char* CN_PAY_SUCCESS = "pay_success";
constexpr const char* CN_ZUB_GET_PRODUCT_LIST = "zub_gpl";
constexpr const char* CN_ZUB_BUY = "zub_buy";
constexpr const char* CN_ZUB_BUY_RESULT_STATUS = "zub_buy_result";
constexpr const char* CN_ZUB_FILE_UPLOAD = "zub_file_upload";
constexpr const char* CN_VERIFY_ORDER = "verify_order";
constexpr const char* CN_PREPARE_VERIFY_ORDER = "prepare_verify_order";
constexpr const char* CN_FINISH_VERIFY_ORDER = "finish_verify_order";
constexpr const char* CN_VERIFY_ORDER_FAILED = "verify_order_failed";

// Batch records of the log-in. The collector expects the misspelt ones as they are.
constexpr const char* CpInitAndLogin = "cp_init_and_login";
constexpr const char* CpInitAndLoginCallback = "cp_init_and_login_callback";
constexpr const char* SdkLoginInit = "sdk_login_init";
constexpr const char* SdkLoginInitCallback = "sdk_login_init_callback";
constexpr const char* SdkRefreshToken = "sdk_refresh_token";
constexpr const char* SdkRefreshTokenCallback = "sdk_refresh_token_callback";
constexpr const char* SdkLogin = "sdk_login";
constexpr const char* SdkLoginCallback = "sdk_login_callback";
constexpr const char* SdkServerAuthorize = "sdk_server_authrorize";
constexpr const char* SdkServerAuthorizeCallback = "sdk_server_authrorize_callback";
constexpr const char* CpSetCharacterInfo = "cp_set_character_info";
constexpr const char* CpSetCharacterInfoCallback = "cp_set_character_info_callback";
constexpr const char* SdkCharacterAuthorize = "sdk_character_authorize";
constexpr const char* SdkCharacterAuthorizeCallback = "sdk_character_authorize_callback";

// Batch records of purchases.
constexpr const char* CpPayInit = "cp_pay_init";
constexpr const char* CpPayInitCallback = "cp_pay_init_callback";
constexpr const char* CpPayGetProductList = "cp_pay_get_product_list";
constexpr const char* CpPayGetProductListCallback = "cp_pay_get_product_list_callback";
constexpr const char* SdkPayGetBuyList = "sdk_pay_get_buy_list";
constexpr const char* SdkPayGetBuyListCallback = "sdk_pay_get_buy_list_callback";
constexpr const char* SdkThirdProductList = "sdk_third_product_list";
constexpr const char* SdkThirdProductListCallback = "sdk_third_product_list_callback";
constexpr const char* CpPayBuyItem = "cp_pay_buy_item";
constexpr const char* CpPayBuyItemCallback = "cp_pay_buy_item_callback";
constexpr const char* SdkCreateOrder = "sdk_create_order";
constexpr const char* SdkCreateOrderCallback = "sdk_create_order_callback";
constexpr const char* SdkPayBuyItem = "sdk_pay_buy_item";
constexpr const char* SdkPayBuyItemCallback = "sdk_pay_buy_item_callback";
constexpr const char* SdkPayConsume = "sdk_pay_consume";
constexpr const char* SdkPayConsumeCallback = "sdk_pay_consume_callback";
constexpr const char* SdkPayVerifyOrder = "sdk_pay_verify_order";
constexpr const char* SdkPayVerifyOrderCallback = "sdk_pay_verify_order_callback";

} // namespace ZUB::LogAction
