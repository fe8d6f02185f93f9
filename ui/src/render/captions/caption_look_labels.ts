import type { AnimatedCaptionPreset } from '../../edit_model/look/caption_style';

export interface CaptionLookLabel {
  readonly label: string;
  readonly description: string;
}

/** What every look picker shows for the six word-by-word caption looks. */
export const CAPTION_LOOK_LABELS: Readonly<Record<AnimatedCaptionPreset, CaptionLookLabel>> = {
  highlight: { label: 'Highlight', description: 'The word being said is coloured' },
  pop: { label: 'Pop', description: 'Each word scales in as it is said' },
  karaoke: { label: 'Karaoke', description: 'A colour sweeps through each word' },
  bounce: { label: 'Bounce', description: 'The word being said jumps up' },
  boxed: { label: 'Boxed', description: 'The word being said sits in a pill' },
  minimal: { label: 'Minimal', description: 'Words fade in as they are said' },
};
