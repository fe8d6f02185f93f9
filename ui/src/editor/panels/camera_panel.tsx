import { RotateCcw } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '../../common/ui/button';
import { Segmented } from '../../common/ui/segmented';
import { Slider } from '../../common/ui/slider';
import { Swatches } from '../../common/ui/swatches';
import { Switch } from '../../common/ui/switch';
import type { CameraPlacement, CameraShape } from '../../edit_model/state/edit_state_types';
import { camera_from_placement } from '../../edit_model/state/initial_edit';
import { CameraLayoutsSection } from './camera_layouts_section';
import { PanelFrame, PanelSection } from './panel_frame';
import type { CutoutStatus } from '../preview/use_cutout_renderer';
import type { PanelProps } from './panel_props';

const CORNERS = [
  ['Top left', 0.14, 0.18],
  ['Top right', 0.86, 0.18],
  ['Bottom left', 0.14, 0.82],
  ['Bottom right', 0.86, 0.82],
] as const;
const STROKE_COLOURS = ['#ffffff', '#111827', '#2563eb', '#ef4444'] as const;
const SHAPES: readonly { value: CameraShape; label: string }[] = [
  { value: 'circle', label: 'Circle' },
  { value: 'rounded', label: 'Rounded' },
  { value: 'square', label: 'Square' },
];

export const CAMERA_UNAVAILABLE = 'Webcam layer unavailable';
export const CAMERA_UNAVAILABLE_NOTE = 'Vantorix is showing the reliable combined recording because both separate layers are not playable.';

/** The webcam bubble: where, how large, its shape and stroke, shown or not, mirrored or not. */
export interface CameraPanelProps extends PanelProps {
  readonly layersPlayable: boolean;
  /** Camera layouts are offered (the feature, a screen-and-camera recording). */
  readonly layouts: boolean;
  readonly cutoutOffered: boolean;
  readonly cutoutStatus: CutoutStatus;
  /** The camera-silence controls, under the webcam's look. */
  readonly silence?: ReactNode;
}

export function CameraPanel(props: CameraPanelProps) {
  const { document, update, layersPlayable } = props;
  const camera = document.editState.camera;
  if (camera === undefined || !layersPlayable) {
    return (
      <PanelFrame title={CAMERA_UNAVAILABLE}>
        <p className="text-sm text-fg-subtle">{CAMERA_UNAVAILABLE_NOTE}</p>
      </PanelFrame>
    );
  }
  const set = (patch: Partial<CameraPlacement>) => update((state) => (state.camera === undefined ? state : { ...state, camera: { ...state.camera, ...patch } }));
  return (
    <PanelFrame title="Webcam layer" description="Place the camera bubble over the recording.">
      {props.layouts && <CameraLayoutsSection {...props} />}
      <PanelSection title="Position">
        <div className="grid grid-cols-2 gap-2">
          {CORNERS.map(([label, x, y]) => (
            <Button key={label} size="sm" variant={camera.x === x && camera.y === y ? 'primary' : 'outline'} onClick={() => set({ x, y })}>
              {label}
            </Button>
          ))}
        </div>
        <Slider label="Size" min={0.12} max={0.55} step={0.01} value={camera.size} shown={`${Math.round(camera.size * 100)}%`} onChange={(size) => set({ size })} />
      </PanelSection>
      <PanelSection title="Look">
        <Segmented label="Shape" options={SHAPES} value={camera.shape} onChange={(shape) => set({ shape })} />
        <Slider label="Stroke width" min={0} max={12} step={1} value={camera.strokeWidth} shown={`${camera.strokeWidth} px`} onChange={(strokeWidth) => set({ strokeWidth })} />
        <Swatches label="Stroke color" colours={STROKE_COLOURS} value={camera.strokeColor} onChange={(strokeColor) => set({ strokeColor })} />
        <Switch label="Show webcam" checked={camera.visible} onChange={(visible) => set({ visible })} />
        <Switch label="Mirror" checked={camera.mirror} onChange={(mirror) => set({ mirror })} />
      </PanelSection>
      {props.silence}
      <Button size="sm" onClick={() => update((state) => ({ ...state, camera: camera_from_placement(null) }))}>
        <RotateCcw />
        Reset
      </Button>
    </PanelFrame>
  );
}
