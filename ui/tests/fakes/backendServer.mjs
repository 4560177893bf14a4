// A fake hosted backend on 127.0.0.1: the auth endpoints the backend client library calls for
// sign-in by e-mail code, token refresh, the user and sign-out, plus the "zorv-api" function
// routes. Refresh tokens rotate and a used one is refused, as the real service does.
import { createServer } from "node:http";
import { randomUUID } from "node:crypto";
import { CORS_HEADERS } from "./openaiServer.mjs";

const b64url = (value) => Buffer.from(JSON.stringify(value)).toString("base64url");

function makeJwt(user, ttlSeconds) {
  const exp = Math.floor(Date.now() / 1000) + ttlSeconds;
  const payload = { sub: user.id, email: user.email, role: "authenticated", aud: "authenticated", exp };
  return `${b64url({ alg: "HS256", typ: "JWT" })}.${b64url(payload)}.${Buffer.from("fake-signature").toString("base64url")}`;
}

async function readJson(req) {
  const chunks = [];
  for await (const chunk of req) chunks.push(chunk);
  const text = Buffer.concat(chunks).toString("utf8");
  try {
    return text ? JSON.parse(text) : {};
  } catch {
    return {};
  }
}

/**
 * Options: code (the one-time code every e-mail receives, default "123456"), accessTtlSeconds
 * (default 3600), balanceMs (default 600000).
 * Test controls on the returned object: `faults` (queues of plans {status, body} keyed by route
 * name: "otp", "verify", "refresh", "user", "me", "config", "consent", "feedback", "delete",
 * "health", "stats"), `config` (the object /config serves), `issueRefreshToken(email)` to seed
 * a saved session, and the records `requests`, `consents`, `feedback`, `otpSent`, `deleted`.
 */
export async function startBackendServer(options = {}) {
  const code = options.code ?? "123456";
  const ttl = options.accessTtlSeconds ?? 3600;
  const users = new Map(); // email -> user
  const refreshTokens = new Map(); // token -> { email, used }
  const accessTokens = new Map(); // token -> email
  const state = {
    requests: [],
    consents: [],
    feedback: [],
    otpSent: [],
    deleted: [],
    faults: {},
    config: {},
    balanceMs: options.balanceMs ?? 600000,
    admins: new Set(),
  };

  function userFor(email) {
    if (!users.has(email)) {
      users.set(email, {
        id: randomUUID(),
        aud: "authenticated",
        role: "authenticated",
        email,
        email_confirmed_at: new Date().toISOString(),
        app_metadata: { provider: "email", providers: ["email"] },
        user_metadata: {},
        identities: [],
        created_at: new Date().toISOString(),
        updated_at: new Date().toISOString(),
      });
    }
    return users.get(email);
  }

  function issueSession(email) {
    const user = userFor(email);
    const access = makeJwt(user, ttl);
    const refresh = randomUUID().replace(/-/g, "");
    accessTokens.set(access, email);
    refreshTokens.set(refresh, { email, used: false });
    return {
      access_token: access,
      token_type: "bearer",
      expires_in: ttl,
      expires_at: Math.floor(Date.now() / 1000) + ttl,
      refresh_token: refresh,
      user,
    };
  }

  const send = (res, status, body) => {
    res.writeHead(status, { ...CORS_HEADERS, "Content-Type": "application/json" });
    res.end(body === undefined ? "" : JSON.stringify(body));
  };
  const bearerEmail = (req) => accessTokens.get((req.headers.authorization ?? "").replace(/^Bearer /, ""));
  const unauthorized = (res) => send(res, 401, { error: { code: "unauthorized", message: "请先登录 Zorv 账号" } });

  const routes = {
    "POST /auth/v1/otp": [
      "otp",
      (req, res, body) => {
        state.otpSent.push(body.email);
        send(res, 200, {});
      },
    ],
    "POST /auth/v1/verify": [
      "verify",
      (req, res, body) => {
        if (body.token !== code || !state.otpSent.includes(body.email)) {
          send(res, 403, { code: 403, error_code: "otp_expired", msg: "Token has expired or is invalid" });
          return;
        }
        send(res, 200, issueSession(body.email));
      },
    ],
    "POST /auth/v1/token": [
      "refresh",
      (req, res, body) => {
        const entry = refreshTokens.get(body.refresh_token);
        if (!entry) {
          send(res, 400, { code: 400, error_code: "refresh_token_not_found", msg: "Invalid Refresh Token: Refresh Token Not Found" });
          return;
        }
        if (entry.used) {
          send(res, 400, { code: 400, error_code: "refresh_token_already_used", msg: "Invalid Refresh Token: Already Used" });
          return;
        }
        entry.used = true;
        send(res, 200, issueSession(entry.email));
      },
    ],
    "GET /auth/v1/user": [
      "user",
      (req, res) => {
        const email = bearerEmail(req);
        if (!email) send(res, 401, { code: 401, error_code: "bad_jwt", msg: "invalid JWT" });
        else send(res, 200, userFor(email));
      },
    ],
    "POST /auth/v1/logout": [
      "logout",
      (req, res) => {
        res.writeHead(204, CORS_HEADERS).end();
      },
    ],
    "GET /functions/v1/zorv-api/me": [
      "me",
      (req, res) => {
        const email = bearerEmail(req);
        if (!email) return unauthorized(res);
        send(res, 200, { isAdmin: state.admins.has(email), balanceMs: state.balanceMs });
      },
    ],
    "GET /functions/v1/zorv-api/config": ["config", (req, res) => send(res, 200, { config: state.config })],
    "POST /functions/v1/zorv-api/consent": [
      "consent",
      (req, res, body) => {
        const email = bearerEmail(req);
        if (!email) return unauthorized(res);
        state.consents.push({ email, termsVersion: body.termsVersion });
        send(res, 200, { ok: true });
      },
    ],
    "POST /functions/v1/zorv-api/feedback": [
      "feedback",
      (req, res, body) => {
        const email = bearerEmail(req);
        if (!email) return unauthorized(res);
        state.feedback.push({ email, message: body.message, version: req.headers["x-app-version"] });
        send(res, 200, { ok: true });
      },
    ],
    "POST /functions/v1/zorv-api/account/delete": [
      "delete",
      (req, res) => {
        const email = bearerEmail(req);
        if (!email) return unauthorized(res);
        state.deleted.push(email);
        send(res, 200, { ok: true });
      },
    ],
    "GET /functions/v1/zorv-api/health": [
      "health",
      (req, res) => {
        if (!bearerEmail(req)) return unauthorized(res);
        send(res, 200, { ok: true });
      },
    ],
    "GET /functions/v1/zorv-api/admin/stats": [
      "stats",
      (req, res) => {
        const email = bearerEmail(req);
        if (!email) return unauthorized(res);
        if (!state.admins.has(email)) return send(res, 403, { error: { code: "forbidden", message: "无权限" } });
        send(res, 200, { days: Number(new URL(req.url, "http://x").searchParams.get("days")), users: users.size });
      },
    ],
  };

  const server = createServer(async (req, res) => {
    if (req.method === "OPTIONS") {
      res.writeHead(204, CORS_HEADERS).end();
      return;
    }
    const path = new URL(req.url, "http://x").pathname;
    const body = await readJson(req);
    state.requests.push({ method: req.method, url: req.url, path, headers: req.headers, body });
    const route = routes[`${req.method} ${path}`];
    if (!route) return send(res, 404, { error: { code: "not_found", message: "未找到" } });
    const [name, handler] = route;
    const fault = state.faults[name]?.shift();
    if (fault) {
      if (fault.drop) return req.socket.destroy();
      return send(res, fault.status ?? 500, fault.body ?? { error: { code: "internal", message: "服务器错误" } });
    }
    handler(req, res, body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();

  return Object.assign(state, {
    url: `http://127.0.0.1:${port}`,
    code,
    /** Queues faults for a route: each request to it takes the next one. */
    fail(name, ...faults) {
      (state.faults[name] ??= []).push(...faults);
    },
    /** A valid refresh token for a user, as a saved session would hold. */
    issueRefreshToken(email) {
      return issueSession(email).refresh_token;
    },
    isRefreshTokenValid(token) {
      const entry = refreshTokens.get(token);
      return entry !== undefined && !entry.used;
    },
    userId(email) {
      return users.get(email)?.id;
    },
    async close() {
      server.closeAllConnections?.();
      await new Promise((resolve) => server.close(resolve));
    },
  });
}
