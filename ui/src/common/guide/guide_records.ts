// The records a guide document shares with documentation articles: images with their views and
// redaction suggestions, the action behind a step and the roles of its target.

export interface GuideRect {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

export interface GuidePoint {
  readonly x: number;
  readonly y: number;
}

export type HighlightStyle = 'ring' | 'spotlight' | 'arrow' | 'none';

export interface GuideHighlight {
  readonly style: HighlightStyle;
  readonly color: string;
}

export type RedactionKind = 'email' | 'phone' | 'card' | 'ssn' | 'iban' | 'secret' | 'password' | 'ip' | 'name' | 'custom';
export type RedactionSource = 'ocr' | 'accessibility' | 'dom' | 'manual';

export interface RedactionSuggestion {
  readonly id: string;
  readonly rect: GuideRect;
  readonly kind: RedactionKind;
  readonly source: RedactionSource;
}

export type ViewMode = 'auto' | 'full' | 'custom';

export interface GuideImage {
  readonly assetId: string;
  readonly width: number;
  readonly height: number;
  readonly viewMode: ViewMode;
  readonly sourceAssetId?: string;
  readonly renderedAssetId?: string;
  readonly pixelRatio?: number;
  readonly alt?: string;
  readonly click?: GuidePoint;
  readonly highlight?: GuideHighlight;
  readonly view?: GuideRect;
  readonly annotations?: unknown;
  readonly suggestedRedactions?: readonly RedactionSuggestion[];
}

export const ACTION_TYPES = [
  'click',
  'double_click',
  'right_click',
  'type',
  'key',
  'navigate',
  'select',
  'check',
  'uncheck',
  'scroll',
  'drag',
  'hover',
  'open_app',
  'switch_app',
  'other',
] as const;
export type ActionType = (typeof ACTION_TYPES)[number];

export interface GuideStepAction {
  readonly type: ActionType;
  readonly valueHidden?: true;
  readonly hiddenAs?: string;
  readonly value?: string;
  readonly container?: string;
  readonly containerRole?: 'menu' | 'combobox' | 'list';
  readonly direction?: 'up' | 'down' | 'left' | 'right';
  readonly submitKey?: 'Enter' | 'Return' | 'Tab';
}

export const TARGET_ROLES = [
  'button',
  'link',
  'textbox',
  'checkbox',
  'radio',
  'switch',
  'tab',
  'menuitem',
  'menu',
  'option',
  'combobox',
  'listitem',
  'cell',
  'image',
  'icon',
  'heading',
  'window',
  'app',
  'other',
] as const;
export type TargetRole = (typeof TARGET_ROLES)[number];

export const DEFAULT_HIGHLIGHT: GuideHighlight = { style: 'ring', color: '#ff2d55' };
