// How the media, voiceover and template tools reach the account: checks that say what to do when
// the account or the site cannot serve them, then one allow-listed call.
import type { MediaHost } from '../hosts/cloud_hosts';
import { cloud_reply_value } from '../hosts/cloud_reply';
import { tool_error_text } from '../mcp_dispatcher';

export interface CallTexts {
  /** The host has no such operations at all. */
  readonly unavailable: string;
  readonly signedOut: string;
  /** The site has the feature turned off; null when the site's features are not asked. */
  readonly siteOff: string | null;
  /** The site's backend has no such function yet. */
  readonly missing: string;
}

export const MEDIA_TEXTS: CallTexts = {
  unavailable: 'The media shelf is not available on this Vantorix server.',
  signedOut:
    'Vantorix Desktop is not signed in to Vantorix. The media shelf lives on your Vantorix account: ask the owner to sign in under Settings → Vantorix account, then try again.',
  siteOff: 'The media shelf is not turned on for your Vantorix site (NEXT_PUBLIC_FEATURE_MEDIA_OVERLAYS). Ask the site\'s admin.',
  missing: 'Your Vantorix site does not have the media shelf yet. It needs the update that adds it.',
};

export const VOICEOVER_TEXTS: CallTexts = {
  unavailable: 'AI voiceover is not available on this Vantorix server.',
  signedOut:
    'Vantorix Desktop is not signed in to Vantorix. AI voiceovers are made on your Vantorix account and saved to its media: ask the owner to sign in under Settings → Vantorix account, then try again.',
  siteOff:
    "AI voiceover is not turned on for your Vantorix site. It needs an xAI or ElevenLabs key (the site's, or your library's own in Settings → AI voice) and AI_VOICEOVER_ENABLED not false. Ask the site's admin.",
  missing: 'Your Vantorix site does not have AI voiceover yet. It needs the update that adds it.',
};

export const TEMPLATE_TEXTS: CallTexts = {
  unavailable: 'Sign in to Vantorix (Share) to use templates. Templates are saved in your Vantorix library.',
  signedOut: 'Sign in to Vantorix (Share) to use templates. Templates are saved in your Vantorix library.',
  siteOff: null,
  missing: 'Your Vantorix site does not have templates yet. It needs the update that adds social presets.',
};

const MISSING_FUNCTION = /could not find public function/i;

/** A caller of one family's cloud operations; the site check runs before every call. */
export function cloud_caller(host: MediaHost | null, texts: CallTexts, site_on: (host: MediaHost) => Promise<boolean>) {
  return async (call: string, args: Readonly<Record<string, unknown>>): Promise<unknown> => {
    if (host === null) throw new Error(texts.unavailable);
    if (!(await host.signedIn())) throw new Error(texts.signedOut);
    if (texts.siteOff !== null && !(await site_on(host))) throw new Error(texts.siteOff);
    let reply: unknown;
    try {
      reply = await host.call(call, args);
    } catch (error) {
      throw new Error(MISSING_FUNCTION.test(tool_error_text(error)) ? texts.missing : tool_error_text(error));
    }
    return cloud_reply_value(reply);
  };
}
