/** Why music and voiceovers cannot come from the library's Media while nobody is signed in. */
export const AUDIO_MEDIA_SIGN_IN =
  "Sign in to Vantorix (Settings → Vantorix account) to add music and voiceovers from your library's Media. Sound effects work without an account.";

/** Why, once signed in, there is still no picker: the media library's picker is not part of this installation. */
export const AUDIO_MEDIA_MISSING = "Media isn't available here. Sound effects are in the Audio panel.";

/** Why the audio panel's "From Media" cannot open. */
export function audio_media_unavailable(signedIn: boolean): string {
  return signedIn ? AUDIO_MEDIA_MISSING : AUDIO_MEDIA_SIGN_IN;
}
