import { error_text } from '../../common/error_text';
import type { Fields } from '../../common/record_values';
import { cloud_reply_value } from '../../common/cloud/cloud_reply';

/** The sentences of one account feature's tools (documentation, bug reports) around its backend calls. */
export interface AccountFeatureTexts {
  readonly notSignedIn: string;
  readonly featureOff: string;
  /** What a site without the feature's functions is told. */
  readonly siteLacksFeature: string;
  /** The name of the feature's backend module, found in a missing function's error. */
  readonly moduleName: string;
}

/** A feature's door to the account: an allow-listed backend call, the sign-in and the site's switch. */
export interface AccountFeatureHost {
  call(call: string, args: unknown): Promise<unknown>;
  signedIn(): Promise<boolean>;
}

/**
 * One backend call of a feature's tool: refused when signed out or when the site turned the
 * feature off, before anything is sent; a site without the feature's functions is named as
 * such; a refused call fails with its reply's sentence (`special` may word an error of its own).
 */
export async function call_account_feature(
  host: AccountFeatureHost,
  site_has_feature: () => Promise<boolean>,
  texts: AccountFeatureTexts,
  name: string,
  args: Readonly<Record<string, unknown>>,
  special?: (error: Fields) => string | null,
): Promise<unknown> {
  // Both checks are asked at once and read in this order, so a signed-out computer is told that first.
  const site = site_has_feature();
  site.catch(() => undefined); // its failure is read below, unless the sign-in already refused
  if (!(await host.signedIn())) throw new Error(texts.notSignedIn);
  if (!(await site)) throw new Error(texts.featureOff);
  let reply: unknown;
  try {
    reply = await host.call(name, args);
  } catch (error) {
    const text = error_text(error);
    const lower = text.toLowerCase();
    if ((text.includes('Could not find public function') || lower.includes(texts.moduleName.toLowerCase())) && !lower.includes('not signed in')) {
      throw new Error(texts.siteLacksFeature);
    }
    throw error;
  }
  return cloud_reply_value(reply, special);
}
