// The guide tools' sentences that more than one tool says, each defined once.

export const NO_GUIDES = 'Guides are not available in this window.';
export const STILL_CAPTURING = 'This guide is still being captured. Try again when the capture is finished.';
export const BUILT_FROM_CAPTURE = 'Built from the capture';
export const BLUR_NOTE =
  'Vozur Uriv found possible private details that are not blurred. sop_blur blurs them; sop_upload refuses until they are blurred or the owner dismisses them in the review.';
export const NOT_SIGNED_IN = 'Vantorix Desktop is not signed in to Vantorix. Ask the owner to sign in under Settings → Vantorix account, then try again.';

export function guide_not_found(id: string): string {
  return `Guide not found: ${id}. sop_list lists the guides on this computer.`;
}

export function too_long(name: string, limit: number): string {
  return `${name} can be at most ${limit} characters.`;
}
