/** Sent by the countdown window to the recorder bar once it shows its first number on screen. */
export const COUNTDOWN_SHOWN_EVENT = 'countdown-shown';
