import { Lock, LockOpen } from 'lucide-react';
import { Button } from '../../../common/ui/button';
import { Select } from '../../../common/ui/select';
import { Tooltip } from '../../../common/ui/tooltip';
import type { Rect, Size } from '../model/document_types';
import { CROP_ASPECTS, type CropAspect } from '../model/vocabulary';
import { NumberField } from './number_field';

export interface CropBarProps {
  readonly picture: Size;
  readonly rect: Rect;
  readonly aspect: CropAspect;
  readonly output: Size | null;
  readonly locked: boolean;
  readonly onAspect: (aspect: CropAspect) => void;
  readonly onCropSide: (side: 'width' | 'height', value: number) => void;
  readonly onOutputSide: (side: 'width' | 'height', value: number) => void;
  readonly onLock: () => void;
  readonly onReset: () => void;
  readonly onCancel: () => void;
  readonly onApply: () => void;
}

const HINT = 'Drag the handles or the picture. Enter applies, Esc cancels.';

/** The style bar while cropping: the shape, the crop's and the output's sizes, and the crop's own buttons. */
export function CropBar(props: CropBarProps) {
  const output = props.output ?? { width: Math.round(props.rect.width), height: Math.round(props.rect.height) };
  return (
    <div className="flex min-w-0 flex-1 items-center gap-4" data-crop-bar>
      <Select
        aria-label="Aspect ratio"
        value={props.aspect}
        options={CROP_ASPECTS.map((choice) => ({ value: choice.id, label: choice.label }))}
        onValueChange={(value) => props.onAspect(value as CropAspect)}
        className="h-7 w-auto rounded-sm px-2 text-xs"
      />
      <div className="flex items-center gap-1.5 text-xs font-medium text-fg-muted">
        Crop
        <NumberField label="Crop width" value={Math.round(props.rect.width)} min={1} max={props.picture.width} onCommit={(value) => props.onCropSide('width', value)} />
        <span>×</span>
        <NumberField label="Crop height" value={Math.round(props.rect.height)} min={1} max={props.picture.height} onCommit={(value) => props.onCropSide('height', value)} />
      </div>
      <div className="flex items-center gap-1.5 text-xs font-medium text-fg-muted">
        Size
        <NumberField label="Output width" value={output.width} min={1} max={16384} onCommit={(value) => props.onOutputSide('width', value)} />
        <span>×</span>
        <NumberField label="Output height" value={output.height} min={1} max={16384} onCommit={(value) => props.onOutputSide('height', value)} />
        <Tooltip content={props.locked ? 'Unlock aspect ratio' : 'Lock aspect ratio'}>
          <Button variant="ghost" size="icon-xs" aria-label={props.locked ? 'Unlock aspect ratio' : 'Lock aspect ratio'} onClick={props.onLock}>
            {props.locked ? <Lock /> : <LockOpen />}
          </Button>
        </Tooltip>
      </div>
      <span className="min-w-0 truncate text-xs text-fg-subtle" title={HINT}>
        {HINT}
      </span>
      <div className="ml-auto flex items-center gap-1.5">
        <Button variant="ghost" size="xs" onClick={props.onReset}>
          Reset
        </Button>
        <Button variant="outline" size="xs" onClick={props.onCancel}>
          Cancel
        </Button>
        <Button variant="primary" size="xs" onClick={props.onApply}>
          Apply
        </Button>
      </div>
    </div>
  );
}
