// How the media, voiceover and template calls reach the account: checks that say what to do when
// the account or the site cannot serve them, then one allow-listed call.
import { error_text } from '../error_text';
import { cloud_reply_value } from './cloud_reply';

/** The door to the account's allow-listed calls, and whether it is signed in. */
export interface CloudCallHost {
  call(call: string, args: unknown): Promise<unknown>;
  signedIn(): Promise<boolean>;
}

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

/**
 * A caller of one family's cloud operations; the site check runs before every call. A failure
 * reads as `failure_text` gives it, except a function the site lacks, which reads `texts.missing`.
 */
export function cloud_caller<Host extends CloudCallHost>(
  host: Host | null,
  texts: CallTexts,
  site_on: (host: Host) => Promise<boolean>,
  failure_text: (error: unknown) => string = (error) => error_text(error),
) {
  return async (call: string, args: Readonly<Record<string, unknown>>): Promise<unknown> => {
    if (host === null) throw new Error(texts.unavailable);
    if (!(await host.signedIn())) throw new Error(texts.signedOut);
    if (texts.siteOff !== null && !(await site_on(host))) throw new Error(texts.siteOff);
    let reply: unknown;
    try {
      reply = await host.call(call, args);
    } catch (error) {
      const text = failure_text(error);
      throw new Error(MISSING_FUNCTION.test(text) ? texts.missing : text);
    }
    return cloud_reply_value(reply);
  };
}
