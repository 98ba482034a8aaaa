-- Accounts are the game's characters: the password is the character token that the sandbox's gateway gave out,
-- and the sandbox tells whether a token is good. There is nothing to register or change here.

local http = require "socket.http";
local ltn12 = require "ltn12";
local new_sasl = require "util.sasl".new;

local auth_url = module:get_option_string("q7_auth_url");

local function encode(text)
	return (text:gsub("[^%w%-_%.~]", function(c) return ("%%%02X"):format(c:byte()); end));
end

local provider = {};

function provider.test_password(username, password)
	local body = "user=" .. encode(username) .. "&token=" .. encode(password);
	local answer = {};
	http.TIMEOUT = 5;
	local ok, code = http.request {
		url = auth_url;
		method = "POST";
		headers = { ["content-type"] = "application/x-www-form-urlencoded"; ["content-length"] = tostring(#body) };
		source = ltn12.source.string(body);
		sink = ltn12.sink.table(answer);
	};
	if ok and code == 200 and table.concat(answer) == "valid" then
		return true;
	end
	return nil, "not authorized";
end

function provider.user_exists(username)
	return username:match("^gateway2|") ~= nil;
end

function provider.get_password() return nil, "passwords are tokens of the gateway"; end
function provider.set_password() return nil, "passwords are tokens of the gateway"; end
function provider.create_user() return nil, "accounts are characters of the gateway"; end
function provider.delete_user() return nil, "accounts are characters of the gateway"; end
function provider.users() return next, {}; end

function provider.get_sasl_handler()
	return new_sasl(module.host, {
		plain_test = function(_, username, password)
			return provider.test_password(username, password) == true, true;
		end;
	});
end

module:provides("auth", provider);
