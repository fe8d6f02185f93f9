// The editor's working form of an edit state (`version` 2): what the normaliser returns and every
// editing operation takes. Times are milliseconds of the source recording; positions and sizes are
// fractions of the frame unless a member says otherwise.

export interface TimeRange {
  readonly startMs: number;
  readonly endMs: number;
}

export interface TimedItem extends TimeRange {
  readonly id: string;
}

export type Cut = TimedItem;

export interface Crop {
  readonly top: number;
  readonly right: number;
  readonly bottom: number;
  readonly left: number;
}

export interface ScreenPlacement {
  readonly x: number;
  readonly y: number;
  readonly scale: number;
  readonly cornerRadius: number;
}

export const CAMERA_SHAPES = ['circle', 'rounded', 'square'] as const;
export type CameraShape = (typeof CAMERA_SHAPES)[number];

export interface CameraPlacement {
  readonly x: number;
  readonly y: number;
  readonly size: number;
  readonly shape: CameraShape;
  readonly strokeWidth: number;
  readonly strokeColor: string;
  readonly mirror: boolean;
  readonly visible: boolean;
}

export const ANIMATION_TYPES = ['fade', 'slide', 'pop', 'typewriter'] as const;
export type AnimationType = (typeof ANIMATION_TYPES)[number];
export const SLIDE_DIRECTIONS = ['up', 'down', 'left', 'right'] as const;
export type SlideDirection = (typeof SLIDE_DIRECTIONS)[number];

export interface AnimationPhase {
  readonly type: AnimationType;
  readonly direction?: SlideDirection;
  readonly durationMs: number;
}

export interface ItemAnimation {
  readonly in?: AnimationPhase;
  readonly out?: AnimationPhase;
}

export const TEXT_PRESETS = ['title', 'subtitle', 'caption', 'label'] as const;
export type TextPreset = (typeof TEXT_PRESETS)[number];
export const TEXT_FONTS = ['sans', 'serif', 'mono', 'rounded'] as const;
export type TextFont = (typeof TEXT_FONTS)[number];

export interface TextStyle {
  readonly preset?: TextPreset;
  readonly font: TextFont;
  readonly weight: number;
  readonly outlineColor?: string;
  readonly outlineWidth?: number;
  readonly shadow?: true;
}

export const TITLE_THEME_IDS = [
  'classic',
  'paper',
  'midnight',
  'headline',
  'editorial',
  'console',
  'aurora',
  'split',
  'cinema',
  'poster',
  'glass',
  'pop',
] as const;
export type TitleThemeId = (typeof TITLE_THEME_IDS)[number];
export const TITLE_LAYOUTS = ['card', 'lower-third'] as const;
export type TitleLayout = (typeof TITLE_LAYOUTS)[number];

export interface TitleTemplate {
  readonly theme: TitleThemeId;
  readonly layout: TitleLayout;
  readonly subtitle?: string;
  readonly accent?: string;
}

export interface TextOverlay extends TimedItem {
  readonly text: string;
  readonly x: number;
  readonly y: number;
  readonly fontSize: number;
  readonly color: string;
  readonly background: string;
  readonly template?: TitleTemplate;
  readonly style?: TextStyle;
  readonly animation?: ItemAnimation;
}

export const OBJECT_KINDS = ['rectangle', 'ellipse', 'arrow', 'callout', 'image', 'sticker', 'gif', 'video'] as const;
export type ObjectKind = (typeof OBJECT_KINDS)[number];
export const STICKER_IDS = ['arrow', 'arrow-curved', 'badge-check', 'badge-star', 'new', 'subscribe', 'click-here'] as const;
export type StickerId = (typeof STICKER_IDS)[number];

export interface MediaShadow {
  readonly blur: number;
  readonly offsetY: number;
  readonly color: string;
}

export interface OverlayObject extends TimedItem {
  readonly kind: ObjectKind;
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  readonly rotation: number;
  readonly opacity: number;
  readonly zIndex: number;
  readonly fill: string;
  readonly stroke: string;
  readonly strokeWidth: number;
  readonly text?: string;
  readonly textColor?: string;
  readonly fontSize?: number;
  readonly assetId?: string;
  readonly sticker?: StickerId;
  readonly animation?: ItemAnimation;
  // Image, GIF and video objects.
  readonly mediaId?: string;
  readonly name?: string;
  readonly crop?: Crop;
  readonly cornerRadius?: number;
  readonly shadow?: MediaShadow;
  // GIF and video objects.
  readonly mediaDurationMs?: number;
  readonly trimStartMs?: number;
  readonly trimEndMs?: number;
  readonly loop?: true;
  readonly speed?: number;
  readonly muted?: true;
}

export interface ClickItem extends TimedItem {
  readonly x: number;
  readonly y: number;
  readonly color: string;
  readonly size: number;
}

export interface KeyItem extends TimedItem {
  readonly label: string;
  readonly x: number;
  readonly y: number;
}

export interface KeyStyle {
  readonly theme: 'light' | 'dark';
  readonly size: 'small' | 'medium' | 'large';
}

export interface Interactions {
  readonly clicksEnabled: boolean;
  readonly keysEnabled: boolean;
  readonly clicks: readonly ClickItem[];
  readonly keys: readonly KeyItem[];
  readonly keyStyle?: KeyStyle;
}

export interface AudioSettings {
  readonly muted: boolean;
  readonly gain: number;
  readonly fadeInMs: number;
  readonly fadeOutMs: number;
}

export const LAYOUT_VIEWS = ['camera', 'screen', 'split', 'cutout'] as const;
export type LayoutView = (typeof LAYOUT_VIEWS)[number];

export interface LayoutSegment extends TimedItem {
  readonly view: LayoutView;
}

export const OUTPUT_ASPECTS = ['16:9', '1:1', '4:5', '9:16'] as const;
export type OutputAspect = (typeof OUTPUT_ASPECTS)[number];

export interface CameraSilence {
  readonly enabled: boolean;
  readonly source?: 'transcript';
  readonly thresholdDb?: number;
  readonly minSilenceMs?: number;
  readonly paddingMs?: number;
  readonly ranges: readonly TimeRange[];
}

export type FrameBackground =
  | { readonly kind: 'color'; readonly color: string }
  | { readonly kind: 'gradient'; readonly colors: readonly string[]; readonly angle: number }
  | { readonly kind: 'image'; readonly assetId: string; readonly color: string };

export interface FrameStyle {
  readonly background: FrameBackground;
  readonly padding: number;
  readonly radius: number;
  readonly shadow: number;
}

export type TitleThemeChoice = TitleThemeId | 'auto';

export interface TitleThemes {
  readonly title: TitleThemeChoice;
  readonly thumbnail: TitleThemeChoice;
  readonly linked: boolean;
}

export const TRANSITION_TYPES = ['fade', 'zoom', 'whip'] as const;
export type TransitionType = (typeof TRANSITION_TYPES)[number];

export interface CutTransition {
  readonly cutId: string;
  readonly type: TransitionType | 'none';
  readonly durationMs?: number;
}

export interface Transitions {
  readonly type: TransitionType;
  readonly durationMs: number;
  readonly cuts?: readonly CutTransition[];
}

export const TITLE_LOOKS = ['title', 'subtitle', 'callout', 'lower-third', 'big-number', 'quote'] as const;
export type TitleLook = (typeof TITLE_LOOKS)[number];

export interface Look {
  readonly titleLook?: TitleLook;
  readonly stickerSet?: readonly string[];
}

export interface Ducking {
  readonly enabled: boolean;
  readonly strength: number;
  readonly attackMs: number;
  readonly releaseMs: number;
  readonly recordingSpeech?: false;
  readonly source?: 'transcript' | 'energy';
  readonly speech?: readonly TimeRange[];
}

export interface AudioMix {
  readonly ducking?: Ducking;
  readonly normalize?: false;
}

export const AUDIO_ROLES = ['music', 'sound_effect', 'voiceover'] as const;
export type AudioRole = (typeof AUDIO_ROLES)[number];

export interface AudioClip extends TimedItem {
  readonly kind: 'audio';
  readonly mediaId: string;
  readonly name?: string;
  readonly role?: AudioRole;
  readonly mediaDurationMs?: number;
  readonly trimStartMs?: number;
  readonly trimEndMs?: number;
  readonly loop?: true;
  readonly volume?: number;
  readonly fadeInMs?: number;
  readonly fadeOutMs?: number;
}

export const VIDEO_TRACK_IDS = ['video', 'screen', 'cuts', 'zoom', 'layout'] as const;
export type VideoTrackId = (typeof VIDEO_TRACK_IDS)[number];

export interface VideoTrack {
  readonly type: 'video';
  readonly id: VideoTrackId;
}

/** An overlay track of the layout: its items live in the working form's flat lists. */
export interface OverlayTrackLayout {
  readonly type: 'overlay';
  readonly id: string;
  readonly name: string;
  readonly hidden: boolean;
  readonly locked: boolean;
  /** Items of a stored track that this build does not know, written back unchanged. */
  readonly otherItems?: readonly unknown[];
}

export interface AudioTrack {
  readonly type: 'audio';
  readonly id: string;
  readonly name: string;
  readonly muted: boolean;
  readonly solo: boolean;
  readonly volume: number;
  readonly items: readonly AudioClip[];
}

export type LayoutTrack = VideoTrack | OverlayTrackLayout | AudioTrack;

export const OVERLAY_GROUPS = ['text', 'object', 'click', 'key'] as const;
export type OverlayGroup = (typeof OVERLAY_GROUPS)[number];

/** The track layout where it differs from the default one. */
export interface TimelineLayout {
  readonly tracks: readonly LayoutTrack[];
  /** "<group>:<item id>" → overlay track id, for items outside their group's default track. */
  readonly placement?: Readonly<Record<string, string>>;
}

export interface WorkingEditState {
  readonly version: 2;
  readonly trim: TimeRange;
  readonly cuts: readonly Cut[];
  readonly crop: Crop;
  readonly screen: ScreenPlacement;
  readonly camera?: CameraPlacement;
  readonly textOverlays: readonly TextOverlay[];
  readonly audio: AudioSettings;
  readonly objects: readonly OverlayObject[];
  readonly interactions: Interactions;
  readonly layoutSegments?: readonly LayoutSegment[];
  readonly outputAspect?: OutputAspect;
  readonly outputFit?: 'fill' | 'fit';
  readonly cameraSilence?: CameraSilence;
  readonly frameStyle?: FrameStyle;
  readonly titleThemes?: TitleThemes;
  readonly transitions?: Transitions;
  readonly look?: Look;
  readonly audioMix?: AudioMix;
  readonly timeline?: TimelineLayout;
}
