import { bilingual_text } from "../../base/i18n";
import { getAccessToken } from "./account";
import { appVersion } from "./appVersion";
import { cloudApiBase, supportEmail, timedFetch } from "./config";
import { cloudErrorText } from "./errors";
import { signOut } from "./session";

function requireToken(): string {
  const token = getAccessToken();
  if (!token) throw new Error(bilingual_text("请先登录", "Please sign in first"));
  return token;
}

async function request(path: string, init: RequestInit, networkError: () => string): Promise<Response> {
  try {
    return await timedFetch(cloudApiBase() + path, init);
  } catch {
    throw new Error(networkError());
  }
}

export async function deleteAccount(): Promise<void> {
  const token = requireToken();
  const response = await request("/account/delete", { method: "POST", headers: { Authorization: `Bearer ${token}` } }, () =>
    bilingual_text("删除失败，请检查网络连接", "Delete failed. Check your network connection"),
  );
  if (!response.ok) {
    const email = supportEmail();
    throw new Error(bilingual_text("删除失败，请稍后重试或联系 " + email, "Delete failed. Try again later or contact " + email));
  }
  await signOut();
}

export async function sendFeedback(message: string): Promise<void> {
  const token = requireToken();
  const version = await appVersion();
  const response = await request(
    "/feedback",
    {
      method: "POST",
      headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json", "x-app-version": version },
      body: JSON.stringify({ message }),
    },
    () => bilingual_text("提交失败，请检查网络连接", "Submit failed. Check your network connection"),
  );
  if (response.ok) return;
  let body: unknown;
  try {
    body = await response.json();
  } catch {
    body = undefined;
  }
  throw new Error(cloudErrorText(body) ?? bilingual_text("提交失败，请稍后重试", "Submit failed. Please try again later"));
}

export async function fetchAdminStats(days: number): Promise<unknown> {
  const token = requireToken();
  const response = await request("/admin/stats?days=" + days, { headers: { Authorization: `Bearer ${token}` } }, () =>
    bilingual_text("加载失败，请检查网络连接", "Load failed. Check your network connection"),
  );
  if (response.status === 403) {
    throw new Error(bilingual_text("当前账号没有运营看板权限", "This account can’t access the admin dashboard"));
  }
  if (!response.ok) {
    throw new Error(bilingual_text(`加载失败（HTTP ${response.status}）`, `Load failed (HTTP ${response.status})`));
  }
  try {
    return await response.json();
  } catch {
    throw new Error(bilingual_text(`加载失败（HTTP ${response.status}）`, `Load failed (HTTP ${response.status})`));
  }
}
