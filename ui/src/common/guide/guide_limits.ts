/** The bounds of every field of a guide document; text lengths are in UTF-16 code units. */
export const guide_limits = {
  title: 160,
  summary: 500,
  category: 80,
  blocks: 500,
  stepText: 500,
  note: 5000,
  stepDescription: 2000,
  textBlock: 10000,
  calloutText: 5000,
  calloutTitle: 160,
  headerText: 160,
  typedValue: 500,
  suggestedRedactions: 100,
  caption: 300,
  label: 120,
  url: 2000,
  resources: 12,
  tags: 20,
  tag: 40,
  questions: 10,
  choices: 6,
  questionPrompt: 500,
  choice: 300,
  serializedBytes: 900000,
} as const;

export const MAX_IMAGE_SIDE = 100_000;
export const MAX_TIME_MS = 86_400_000;
export const MAX_FRAME_MARKS = 50;
export const HIDDEN_AS_LIMIT = 40;
export const SELECTOR_LIMIT = 500;
export const CAPTURE_ID_LIMIT = 80;
export const CLIENT_LIMIT = 120;
export const FRAME_ERROR_LIMIT = 200;
export const UNTITLED_GUIDE = 'Untitled guide';
