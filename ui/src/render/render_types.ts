// What the compositor draws from: the prepared edit, one frame's request, and the pictures of that
// frame. All geometry is in output pixels of the canvas.
import type { Rect } from '../common/frame_paint';
import type { CameraPlacement, WorkingEditState } from '../edit_model/state/edit_state_types';
import type { FrameImage, FrameGeometry as FrameStyleGeometry } from '../edit_model/look/frame_style';
import type { OverlayLayerCache } from '../edit_model/tracks/overlay_layers';
import type { ReframeTrack } from '../edit_model/zoom/reframe_track';
import type { ViewTransform } from '../edit_model/zoom/static_zoom';
import type { ZoomEffect } from '../edit_model/zoom/zoom_effects';
import type { CaptionOverlay } from './captions/caption_types';
import type { LayerBitmaps } from './layer_bitmaps';
import type { MediaSource } from './media/media_source_types';

/** An edit prepared once and reused for every frame drawn from it. */
export interface RenderInput {
  readonly state: WorkingEditState;
  readonly zoomEffects: readonly ZoomEffect[];
  /** Caption cues as overlays, drawn above the first layer's texts. */
  readonly captions: readonly CaptionOverlay[];
  readonly reframeTrack: ReframeTrack;
  /** Groups the overlay items by track once per edit rather than once per frame. */
  readonly layers: OverlayLayerCache;
  /** Bitmaps of the overlays at rest, painted once per edit and look rather than once per frame. */
  readonly bitmaps: LayerBitmaps;
}

export interface FrameRequest {
  readonly width: number;
  readonly height: number;
  /** The time in the source recording whose frame is drawn. */
  readonly sourceTimeMs: number;
  /** The time camera layouts are evaluated at; the source time when absent. */
  readonly layoutTimeMs?: number;
}

/** Any drawable picture with its size; a size of 0 means not known yet. */
export interface Picture {
  readonly image: CanvasImageSource;
  readonly width: number;
  readonly height: number;
}

/** Draws the camera as a cut-out; supplied by the camera layer once its renderer has loaded. */
export interface CutoutRenderer {
  draw(
    context: CanvasRenderingContext2D,
    video: CanvasImageSource,
    source: Rect,
    destination: Rect,
    options: { readonly alpha: number; readonly mirror: boolean },
  ): boolean;
}

export interface RenderSources {
  /** The screen video when screen and camera are separate files. */
  readonly screen?: Picture | null;
  /** The single video of a project without separate layers; used where `screen` is absent. */
  readonly primary?: Picture | null;
  /** The camera video; drawn only with `screen`. */
  readonly camera?: Picture | null;
  readonly cutout?: CutoutRenderer | null;
  /** Decoded images by asset id: image objects and frame-style backgrounds. */
  readonly graphics?: ReadonlyMap<string, FrameImage> | null;
  /** Media-overlay sources by key ("item:{overlay id}" or the media id). */
  readonly media?: ReadonlyMap<string, MediaSource> | null;
}

/** What the geometry needs to know of the sources. */
export interface SourceFacts {
  /** Width over height of the screen picture. */
  readonly sourceAspect: number;
  readonly separateLayers: boolean;
  readonly cutoutAvailable: boolean;
}

export interface PlacementInEffect {
  readonly x: number;
  readonly y: number;
  readonly scale: number;
}

/** The camera layout applied to one frame: where screen and camera go and how they show. */
export interface LayoutFrame {
  readonly screen: PlacementInEffect;
  readonly screenOpacity: number;
  readonly cameraOpacity: number;
  readonly cameraRect: Rect;
  readonly cameraRadius: number;
  readonly strokeScale: number;
  readonly cutout: number;
}

/** How one frame is laid out; the member names are those the preview and exporters read. */
export interface FrameGeometry {
  readonly width: number;
  readonly height: number;
  /** The source aspect contained in the frame, centred. */
  readonly base: Rect;
  /** The screen at the default placement inside the frame style's stage. */
  readonly focusBase: Rect;
  readonly frame: FrameStyleGeometry | null;
  readonly screenRadius: number;
  readonly screenOpacity: number;
  readonly screen: PlacementInEffect;
  readonly screenRect: Rect;
  readonly clip: Rect | null;
  readonly zoom: ViewTransform;
  /** Whether an output aspect is covered (filled) rather than fitted. */
  readonly fill: boolean;
  /** The rectangle zoom focus points are measured on. */
  readonly focusRect: Rect;
  readonly camera: CameraPlacement | null;
  readonly layoutFrame: LayoutFrame | null;
}
