import { useCallback } from 'react';
import { AreaSettingsPanel } from './area_settings_panel';
import { TooltipProvider } from '../common/ui/tooltip';
import { useWindowServices } from '../desktop/window_context';
import { RecordingNotice } from './recording_notice';
import { RecordingPill } from './recording_pill';
import { ScreenshotFace } from './screenshot_face';
import { PANEL_BACKDROP, useTransparentPage } from '../common/transparent_page';
import { useBarWindowSize, useRecorderBar } from './use_recorder_bar';
import { VideoFace } from './video_face';

/** The recorder bar window: the video or the screenshot tools, or the pill while recording. */
export function RecorderBarView() {
  useTransparentPage(PANEL_BACKDROP);
  const { desktop_api: api } = useWindowServices();
  const { bar, tools, areaSettings, state, recording, platform } = useRecorderBar();
  const setSize = useCallback((width: number, height: number) => api.setRecorderSize(width, height), [api]);
  const content = useBarWindowSize(setSize);
  const active = recording.state.kind === 'recording' || recording.state.kind === 'stopping' || state.saving;
  return (
    <TooltipProvider>
      <div data-view="RecorderBarView" className="fixed inset-0 flex items-end justify-center p-2">
        <div ref={content} className="flex w-max shrink-0 flex-col items-end gap-2">
          {!active && state.areaSettingsOpen && <AreaSettingsPanel actions={areaSettings} />}
          {state.notice !== null && (active || state.view === 'record') && (
            <RecordingNotice
              text={state.notice}
              // As wide as the pill or the video face below it, so a long sentence wraps.
              className={active ? 'w-[284px]' : 'w-[376px]'}
              onDismiss={() => bar.showNotice(null)}
            />
          )}
          {active ? (
            <RecordingPill
              state={recording.state}
              message={state.message}
              saving={state.saving}
              onDiscard={() => void bar.discard()}
              onPauseResume={() => void bar.togglePause()}
              onStop={() => void bar.stopAndFinish()}
            />
          ) : state.view === 'screenshot' ? (
            <ScreenshotFace bar={bar} tools={tools} areaSettings={areaSettings} state={state} os={platform.os} />
          ) : (
            <VideoFace bar={bar} areaSettings={areaSettings} state={state} os={platform.os} />
          )}
        </div>
      </div>
    </TooltipProvider>
  );
}
