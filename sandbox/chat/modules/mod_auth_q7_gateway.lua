-- Accounts are the game's characters: the password is the character token that the sandbox's gateway gave out,
-- and the sandbox tells whether a token is good. There is nothing to register or change here.
--
-- The check is a request to the sandbox, made without blocking: the server's loop serves every other connection
-- while a log-in waits for its answer, and only that log-in's own session waits, for at most `q7_auth_timeout`
-- seconds. A log-in checked anywhere but in a session's own thread, where nothing may wait, is refused.

local async = require "util.async";
local http = require "net.http";
local new_sasl = require "util.sasl".new;

local auth_url = module:get_option_string("q7_auth_url");
local auth_timeout = module:get_option_number("q7_auth_timeout", 5);

local function encode(text)
	return (text:gsub("[^%w%-_%.~]", function(c) return ("%%%02X"):format(c:byte()); end));
end

-- Whether the sandbox says that the token is the character's; false when it says no, fails or does not answer in time.
local function ask_the_gateway(username, password)
	local wait, done = async.waiter();
	local valid, settled = false, false;
	local function settle(answer)
		if not settled then
			settled, valid = true, answer;
			done();
		end
	end
	local request = http.request(auth_url, {
		method = "POST";
		body = "user=" .. encode(username) .. "&token=" .. encode(password);
		headers = { ["Content-Type"] = "application/x-www-form-urlencoded" };
	}, function (body, code)
		settle(code == 200 and body == "valid");
	end);
	local timeout = module:add_timer(auth_timeout, function ()
		if not settled then
			module:log("warn", "The account service did not answer the log-in of %s within %d s", username, auth_timeout);
			settle(false);
			if request then
				http.destroy_request(request);
			end
		end
	end);
	wait();
	timeout:stop();
	return valid;
end

local provider = {};

function provider.test_password(username, password)
	if not async.ready() then
		module:log("error", "The log-in of %s was checked outside its session's thread, and is refused", username);
		return nil, "not authorized";
	end
	if ask_the_gateway(username, password) then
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
