// The documentation article as the backend stores it and the interface reads it: topics of four
// types, each a list of blocks. Optional keys are absent when they hold nothing.
import type { GuideImage, GuideStepAction, TargetRole } from '../guide/guide_records';

/** The topic types in their canonical order: every list of types and ordering of topics follows it. */
export const TOPIC_TYPES = ['task', 'concept', 'reference', 'release_note'] as const;
export type TopicType = (typeof TOPIC_TYPES)[number];

export const TOPIC_TYPE_TEXTS: Readonly<Record<TopicType, { readonly label: string; readonly hint: string }>> = {
  task: { label: 'Task', hint: 'Prerequisites, numbered steps and the result.' },
  concept: { label: 'Concept', hint: 'What it is and why, from the narration.' },
  reference: { label: 'Reference', hint: 'The fields, options and settings seen on screen.' },
  release_note: { label: 'Release note', hint: 'A short snippet for the release notes.' },
};

/** Bounds of an article; texts in UTF-16 code units. */
export const article_limits = {
  title: 200,
  shortDescription: 600,
  topics: 8,
  blocks: 300,
  text: 4000,
  stepText: 600,
  stepNote: 2000,
  heading: 200,
  listItems: 60,
  tableColumns: 6,
  tableRows: 120,
  tableCell: 1000,
  caption: 300,
  alt: 400,
  label: 120,
  callouts: 20,
  product: 120,
  language: 20,
  frameError: 200,
  serializedBytes: 900_000,
} as const;

export const MAX_SOURCE_MS = 86_400_000;
export const MAX_CAPTURED_AT = 8.64e15;
export const FRAME_SIZE = { width: 1920, height: 1080 } as const;

export const LABEL_ORIGINS = ['accessibility', 'ocr', 'typed', 'guide', 'manual'] as const;
export type LabelOrigin = (typeof LABEL_ORIGINS)[number];

/** Where in the recording a block comes from. */
export interface BlockSource {
  readonly videoId?: string;
  readonly startMs: number;
  readonly endMs?: number;
}

/** The exact interface label behind a step or a table row. */
export interface BlockLabel {
  readonly text: string;
  readonly origin: LabelOrigin;
  readonly role?: TargetRole;
}

export interface ClickPoint {
  readonly x: number;
  readonly y: number;
}

export interface CropRect {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/** A frame of a recording, or an image of a guide, to be drawn the next time the web editor opens the article. */
export type PendingSource =
  | {
      readonly kind: 'frame';
      readonly videoId: string;
      readonly timeMs: number;
      readonly raw?: true;
      readonly click?: ClickPoint;
      readonly crop?: CropRect;
      readonly callout?: number;
      readonly error?: string;
    }
  | {
      readonly kind: 'guide';
      readonly sopId: string;
      readonly assetId: string;
      readonly width: number;
      readonly height: number;
      readonly click?: ClickPoint;
      readonly callout?: number;
      readonly error?: string;
    };

export interface ImageCallout {
  readonly id: string;
  readonly n: number;
  readonly x: number;
  readonly y: number;
}

export interface RenderedImage extends Omit<GuideImage, 'alt'> {
  readonly imageId: string;
  readonly alt?: string;
  readonly momentId?: string;
  readonly frameMs?: number;
  readonly callouts?: readonly ImageCallout[];
}

export interface PendingImage {
  readonly imageId: string;
  readonly assetId: '';
  readonly width: number;
  readonly height: number;
  readonly viewMode: 'auto' | 'full';
  readonly pending: PendingSource;
  readonly alt?: string;
  readonly momentId?: string;
}

export type ArticleImage = RenderedImage | PendingImage;

export interface ListItem {
  readonly id: string;
  readonly text: string;
  readonly source?: BlockSource;
}

export interface TableRow {
  readonly id: string;
  readonly cells: readonly string[];
  readonly label?: BlockLabel;
  readonly source?: BlockSource;
}

export type AdmonitionTone = 'note' | 'tip' | 'important' | 'warning' | 'caution';
export const ADMONITION_TONES: readonly AdmonitionTone[] = ['note', 'tip', 'important', 'warning', 'caution'];

export type ArticleBlock =
  | { readonly id: string; readonly kind: 'heading'; readonly level: 2 | 3; readonly text: string }
  | {
      readonly id: string;
      readonly kind: 'paragraph';
      readonly text: string;
      readonly role?: 'context' | 'result';
      readonly source?: BlockSource;
    }
  | {
      readonly id: string;
      readonly kind: 'list';
      readonly ordered: boolean;
      readonly items: readonly ListItem[];
      readonly role?: 'prerequisites' | 'result' | 'generic';
    }
  | StepBlockOfArticle
  | { readonly id: string; readonly kind: 'admonition'; readonly tone: AdmonitionTone; readonly text: string; readonly title?: string }
  | {
      readonly id: string;
      readonly kind: 'table';
      readonly columns: readonly string[];
      readonly rows: readonly TableRow[];
      readonly caption?: string;
    }
  | { readonly id: string; readonly kind: 'figure'; readonly image: ArticleImage; readonly caption?: string; readonly source?: BlockSource };

export interface StepBlockOfArticle {
  readonly id: string;
  readonly kind: 'step';
  readonly text: string;
  readonly note?: string;
  readonly result?: string;
  readonly label?: BlockLabel;
  readonly action?: GuideStepAction;
  readonly image?: ArticleImage;
  readonly textEdited?: true;
  readonly source?: BlockSource;
}

export interface Topic {
  readonly id: string;
  readonly type: TopicType;
  readonly title: string;
  readonly shortDescription: string;
  readonly blocks: readonly ArticleBlock[];
}

export interface ArticleSettings {
  readonly screenshotWidth: number;
  readonly scale: 1 | 2;
  readonly crop: 'full' | 'focus';
  readonly aspect: '16:9' | '4:3' | 'free' | '16:10';
  readonly callouts: boolean;
}

export const SOURCE_KINDS = ['recording', 'guide', 'manual', 'mcp'] as const;

export interface ArticleSource {
  readonly kind: (typeof SOURCE_KINDS)[number];
  readonly videoId?: string;
  readonly sopId?: string;
  readonly capturedAt?: number;
}

export interface ArticleDocument {
  readonly version: 1;
  readonly title: string;
  readonly settings: ArticleSettings;
  readonly topics: readonly Topic[];
  readonly language?: string;
  readonly product?: string;
  readonly source?: ArticleSource;
}

/** The result of a rule that turns outside input into a document: the value, or the sentence that refused it. */
export type RuleOutcome<T> = { readonly ok: true; readonly value: T } | { readonly ok: false; readonly message: string };

export const refused = (message: string): { readonly ok: false; readonly message: string } => ({ ok: false, message });

export function is_pending_image(image: ArticleImage): image is PendingImage {
  return 'pending' in image;
}
