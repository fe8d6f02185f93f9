// The guide document of `sop.json`, cloud guides, imports and exports, as the reader writes it.
// Optional keys are absent when they hold nothing; the reader writes keys in the order declared.

import type { GuideHighlight, GuideImage, GuidePoint, GuideRect, GuideStepAction, TargetRole } from './guide_records';

export { ACTION_TYPES, DEFAULT_HIGHLIGHT, TARGET_ROLES } from './guide_records';
export type {
  GuideRect,
  GuidePoint,
  HighlightStyle,
  GuideHighlight,
  RedactionKind,
  RedactionSource,
  RedactionSuggestion,
  ViewMode,
  GuideImage,
  ActionType,
  GuideStepAction,
  TargetRole,
} from './guide_records';

export interface GuideStepTarget {
  readonly label?: string;
  readonly role?: TargetRole;
  readonly rect?: GuideRect;
  readonly app?: string;
  readonly windowTitle?: string;
  readonly url?: string;
  readonly selector?: string;
}

export type FrameMarkKind = 'rect' | 'ellipse' | 'arrow' | 'text' | 'badge' | 'redact' | 'spotlight';

export interface FrameMark {
  readonly kind: FrameMarkKind;
  readonly x: number;
  readonly y: number;
  readonly width?: number;
  readonly height?: number;
  readonly x2?: number;
  readonly y2?: number;
  readonly text?: string;
  readonly color?: string;
}

export interface PendingFrame {
  readonly timeMs: number;
  readonly raw?: true;
  readonly click?: GuidePoint;
  readonly marks?: readonly FrameMark[];
  readonly error?: string;
}

export interface StepBlock {
  readonly id: string;
  readonly kind: 'step';
  readonly text: string;
  readonly note?: string;
  readonly description?: string;
  readonly action?: GuideStepAction;
  readonly target?: GuideStepTarget;
  readonly image?: GuideImage;
  readonly imageHidden?: true;
  readonly textEdited?: true;
  readonly timestampMs?: number;
  readonly videoId?: string;
  readonly pendingFrame?: PendingFrame;
  readonly capturedAt?: number;
}

export type CalloutTone = 'tip' | 'note' | 'warning' | 'danger' | 'success';

export interface VideoRef {
  readonly videoId?: string;
  readonly shareUrl?: string;
  readonly startMs: number;
  readonly endMs?: number;
}

export type GuideBlock =
  | StepBlock
  | { readonly id: string; readonly kind: 'text'; readonly text: string }
  | { readonly id: string; readonly kind: 'callout'; readonly tone: CalloutTone; readonly text: string; readonly title?: string }
  | { readonly id: string; readonly kind: 'header'; readonly level: 1 | 2; readonly text: string }
  | { readonly id: string; readonly kind: 'image'; readonly image: GuideImage; readonly caption?: string }
  | { readonly id: string; readonly kind: 'video'; readonly video: VideoRef; readonly caption?: string; readonly poster?: GuideImage };

export interface GuideSettings {
  readonly highlight: GuideHighlight;
  readonly numbering: 'continuous' | 'per-section';
  readonly defaultViewMode: 'auto' | 'full';
}

export interface GuideQuestion {
  readonly id: string;
  readonly prompt: string;
  readonly choices: readonly string[];
  readonly correct: number;
}

export type SourceKind = 'desktop' | 'recording' | 'manual' | 'web' | 'import' | 'mcp';

export interface GuideSource {
  readonly kind: SourceKind;
  readonly videoId?: string;
  readonly captureId?: string;
  readonly capturedAt?: number;
  readonly client?: string;
}

export interface GuideBranding {
  readonly accentColor?: string;
  readonly logoAssetId?: string;
  readonly hideAttribution?: true;
}

export interface GuideDocument {
  readonly version: 1;
  readonly title: string;
  readonly summary: string;
  readonly category: string;
  readonly tags: readonly string[];
  readonly settings: GuideSettings;
  readonly blocks: readonly GuideBlock[];
  readonly resources: readonly { readonly label: string; readonly url: string }[];
  readonly questions: readonly GuideQuestion[];
  readonly passPercent: number;
  readonly language?: string;
  readonly coverAssetId?: string;
  readonly branding?: GuideBranding;
  readonly source?: GuideSource;
}

