import { FileText } from 'lucide-react';
import type { ReactNode } from 'react';
import { EmptyState } from '../../common/ui/empty_state';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import type { EditTimelineMap } from '../../edit_model/tracks/edit_timeline';
import type { ToolId } from '../shell/editor_tools';
import { AudioPanel } from './audio_panel';
import { CameraPanel } from './camera_panel';
import { CropPanel } from './crop_panel';
import { CutPanel } from './cut_panel';
import { InteractionsPanel } from './interactions_panel';
import { ObjectsPanel } from './objects_panel';
import type { PanelProps } from './panel_props';
import { ScreenPanel } from './screen_panel';
import { app_config } from '../../desktop/app_config';
import { OutputShapePicker } from './output_shape_picker';
import { SelectPanel } from './select_panel';
import { StylePanel } from './style_panel';
import { TextPanel } from './text_panel';
import type { CutoutStatus } from '../preview/use_cutout_renderer';
import { ZoomPanel } from './zoom_panel';

export interface SidePanelProps extends PanelProps {
  readonly tool: ToolId;
  readonly map: EditTimelineMap;
  readonly layersPlayable: boolean;
  readonly cameraLayouts: boolean;
  /** The preview's camera cut-out, which the camera layouts explain. */
  readonly cutoutStatus: CutoutStatus;
  /** The title templates, shown under the select and text panels. */
  readonly titles: ReactNode;
  /** Titles from the recording's script, shown in the text panel. */
  readonly scriptTitles?: ReactNode;
  /** The audio tracks' part of the audio panel, with the feature. */
  readonly audioTracks: ReactNode;
  /** The camera-silence controls of the camera panel. */
  readonly cameraSilence: ReactNode;
  /** The thumbnail themes, shown under the select panel's titles. */
  readonly thumbnails: ReactNode;
  /** The recording's own settings, opened from the header. */
  readonly settings: ReactNode;
  /** Adding the recording's steps to a guide on Vantorix. */
  readonly sop?: ReactNode;
  /** The enhance tool's panel. */
  readonly enhance?: ReactNode;
  /** The transcript pane's content; none shows what is still to come. */
  readonly transcript?: ReactNode;
  readonly onCreateClip: (range: TimeRange) => void;
  /** The shape of the output frame. */
  readonly frameAspect: number;
  readonly onReplaceMedia?: ((objectId: string) => void) | undefined;
  readonly onUploadGraphic?: ((file: File) => void) | undefined;
  /** Puts a frame background picture on the media shelf; answers its id. Absent where uploads are not served. */
  readonly onUploadBackground?: ((file: File) => Promise<string | null>) | undefined;
}

/** The panel of the open tool. */
export function SidePanel(props: SidePanelProps) {
  switch (props.tool) {
    case 'cut':
      return <CutPanel {...props} transitions={app_config.features.socialPresets} />;
    case 'text':
      return (
        <TextPanel {...props} textStyles={app_config.features.timelineTracks} textLooks={app_config.features.socialPresets}>
          {props.scriptTitles}
          {props.titles}
        </TextPanel>
      );
    case 'crop':
      return <CropPanel {...props} />;
    case 'zoom':
      return <ZoomPanel {...props} />;
    case 'screen':
      return <ScreenPanel {...props} />;
    case 'camera':
      return <CameraPanel {...props} layouts={props.cameraLayouts} cutoutOffered={app_config.features.cameraCutout} cutoutStatus={props.cutoutStatus} silence={props.cameraSilence} />;
    case 'audio':
      return <AudioPanel {...props} tracks={props.audioTracks} />;
    case 'objects':
      return <ObjectsPanel {...props} />;
    case 'interactions':
      return <InteractionsPanel {...props} />;
    case 'style':
      return <StylePanel {...props} />;
    case 'settings':
      return props.settings;
    case 'sop':
      return props.sop ?? null;
    case 'enhance':
      return props.enhance;
    case 'transcript':
      return props.transcript !== undefined && props.transcript !== null ? (
        <div className="flex flex-col gap-3 p-4" data-transcript-pane="">
          <h2 className="text-sm font-semibold text-fg">Transcript</h2>
          {props.transcript}
        </div>
      ) : (
        <EmptyState icon={<FileText />} title="Transcript" body="Editing the transcript arrives with the transcript editor." />
      );
    default:
      return (
        <SelectPanel editState={props.document.editState} zoomEffects={props.document.zoomEffects} map={props.map}>
          {app_config.features.outputAspectRatios && (
            <OutputShapePicker
              aspect={props.document.editState.outputAspect}
              fit={props.document.editState.outputFit}
              onAspectChange={(outputAspect) =>
                props.update((state) => {
                  const { outputAspect: _old, ...rest } = state;
                  return outputAspect === undefined ? rest : { ...rest, outputAspect };
                })
              }
              onFitChange={(outputFit) => props.update((state) => ({ ...state, outputFit }))}
            />
          )}
          {props.titles}
          {props.thumbnails}
        </SelectPanel>
      );
  }
}
