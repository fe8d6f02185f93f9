import {
  AppWindow,
  Camera,
  CameraOff,
  CircleQuestionMark,
  Clapperboard,
  ImagePlay,
  Keyboard,
  Mic,
  MicOff,
  Monitor,
  Lock,
  MousePointerClick,
  SquareDashed,
  Video,
  Volume2,
  VolumeX,
} from 'lucide-react';
import type { ReactNode } from 'react';
import { type PlatformOs, unavailable_on, window_keys } from '../common/platform_names';
import { cn } from '../common/ui/cn';
import { Menu, MenuContent, MenuRadioGroup, MenuRadioItem, MenuSeparator, MenuTrigger } from '../common/ui/menu';
import { settingsLabel } from './area_settings';
import { AreaSettingsButton } from './area_settings_panel';
import type { AreaSettingsActions } from './area_settings_actions';
import { CloseButton, FaceSwitch, OpenLibraryButton, TeleprompterToggle, TimerMenu } from './bar_top_row';
import { DisplayMenu } from './display_menu';
import { HudButton, HudIconButton, HudKey, HudPanel } from '../common/ui/hud';
import { PermissionButton } from './permission_button';
import { enterKeyHints, RECORD_MODE_LABELS, type RecordMode } from './record_modes';
import type { RecorderBarModel } from './recorder_bar_model';
import { KEYSTROKE_LABELS, type RecorderBarState } from './recorder_bar_state';

function studioHelp(os: PlatformOs): string {
  return `Studio Mode records the screen, camera, cursor, clicks and keys as separate layers, then opens the editor for zooms, cuts, backgrounds and captions. Shortcut: ${window_keys('CmdOrCtrl+Enter', os)}.`;
}

export interface FaceProps {
  readonly bar: RecorderBarModel;
  readonly state: RecorderBarState;
  readonly os: PlatformOs;
}

function MessageLine({ message }: { readonly message: string | null }) {
  return (
    <span role={message === null ? undefined : 'alert'} className="min-w-0 flex-1 truncate px-1 text-xs text-hud-record-fg" title={message ?? undefined}>
      {message}
    </span>
  );
}

function sizeReadout(state: RecorderBarState): { text: string; title?: string } {
  const { prefs, chosenWindow, displays } = state;
  if (prefs.sourceKind === 'area') {
    const area = prefs.area;
    if (area === undefined) return { text: 'Draw an area' };
    const pixels = area.pixelWidth !== undefined && area.pixelHeight !== undefined && area.pixelWidth !== null && area.pixelHeight !== null;
    const [width, height] = pixels ? [area.pixelWidth, area.pixelHeight] : [area.width, area.height];
    return {
      text: `${Math.round(Number(width))} × ${Math.round(Number(height))}`,
      title: `Recorded size, in ${pixels ? 'pixels' : 'points'}: click to adjust the area`,
    };
  }
  if (prefs.sourceKind === 'window') {
    return chosenWindow === null
      ? { text: 'Choose a window' }
      : { text: `${Math.round(chosenWindow.width)} × ${Math.round(chosenWindow.height)}` };
  }
  const id = prefs.displayId ?? displays.find((d) => d.hasPointer)?.id ?? displays.find((d) => d.isMain)?.id;
  const display = displays.find((d) => d.id === id) ?? displays[0];
  return { text: display === undefined ? '—' : `${Math.round(display.width)} × ${Math.round(display.height)}` };
}

function SettingsBadge({ state }: Pick<FaceProps, 'state'>) {
  const settings = state.areaState;
  if (settings === null || (settings.exactSize === null && settings.ratio === 'free')) return null;
  return (
    <span
      data-area-badge=""
      title={settings.exactSize !== null ? 'Locked' : undefined}
      className={cn(
        'inline-flex h-5 items-center rounded-sm font-mono text-2xs text-hud-fg [&_svg]:size-3',
        settings.exactSize === null && 'bg-hud-active px-1',
      )}
    >
      {settings.exactSize !== null ? (
        <>
          <Lock aria-hidden />
          <span className="sr-only">Locked</span>
        </>
      ) : (
        settingsLabel(settings)
      )}
    </span>
  );
}

function SourceRow({ bar, state, areaSettings }: Omit<FaceProps, 'os'> & { readonly areaSettings: AreaSettingsActions }) {
  const { prefs, chosenWindow, displays } = state;
  const readout = sizeReadout(state);
  const windowLabel = prefs.sourceKind === 'window' && chosenWindow !== null ? `Window: ${chosenWindow.appName}` : 'Window';
  const readoutClasses = 'h-7 rounded-md px-2 font-mono text-2xs text-hud-fg-muted tabular-nums hover:bg-hud-hover hover:text-hud-fg';
  return (
    <div className="flex items-center gap-0.5">
      <HudButton title="Record a whole display" pressed={prefs.sourceKind === 'display'} className="gap-1 px-1.5" onClick={() => bar.chooseDisplaySource()}>
        <Monitor />
        Display
      </HudButton>
      <HudButton
        title="Record one window"
        pressed={prefs.sourceKind === 'window'}
        onClick={() => void bar.chooseWindowSource()}
        // Its label gives way first when the row runs out of room.
        className="max-w-36 min-w-0 shrink gap-1 px-1.5"
      >
        <AppWindow />
        <span className="truncate">{windowLabel}</span>
      </HudButton>
      <HudButton
        title={prefs.area !== undefined ? 'Adjust the area: move it and drag its edges' : 'Record an area'}
        pressed={prefs.sourceKind === 'area'}
        className="gap-1 px-1.5"
        onClick={() => void bar.chooseAreaSource()}
      >
        <SquareDashed />
        Area
      </HudButton>
      <span className="flex-1" />
      {prefs.sourceKind === 'display' && displays.length > 1 ? (
        <DisplayMenu
          label="Choose the display"
          text={readout.text}
          className={readoutClasses}
          displays={displays}
          displayId={prefs.displayId}
          onChoose={(id) => bar.chooseDisplay(id)}
        />
      ) : prefs.sourceKind === 'area' ? (
        <button type="button" title={readout.title} className={cn(readoutClasses, 'inline-flex items-center gap-1 px-1 whitespace-nowrap')} onClick={() => void bar.chooseAreaSource()}>
          {readout.text}
          <SettingsBadge state={state} />
        </button>
      ) : (
        <span data-size-readout="" className="px-2 font-mono text-2xs text-hud-fg-muted tabular-nums">
          {readout.text}
        </span>
      )}
      <AreaSettingsButton actions={areaSettings} open={state.areaSettingsOpen} className="size-6 [&_svg]:size-3.5" />
    </div>
  );
}

function DeviceMenu({
  trigger,
  label,
  value,
  onChoose,
  children,
}: {
  readonly trigger: ReactNode;
  readonly label: string;
  readonly value: string;
  readonly onChoose: (value: string) => void;
  readonly children: ReactNode;
}) {
  return (
    <Menu modal={false}>
      <MenuTrigger asChild>{trigger}</MenuTrigger>
      <MenuContent label={label} className="max-w-72">
        <MenuRadioGroup value={value} onValueChange={onChoose}>
          {children}
        </MenuRadioGroup>
      </MenuContent>
    </Menu>
  );
}

// Menu values: the stored ids, with "off" and "none" standing for no device.
const NO_CAMERA = '\u0000none';

function ToggleRow({ bar, state }: Omit<FaceProps, 'os'>) {
  const { prefs, microphones, cameras, keystrokeMode, soundUnavailable } = state;
  const noSound = soundUnavailable !== null;
  const microphoneName =
    prefs.micId === 'off' || noSound
      ? null
      : prefs.micId === ''
        ? 'default'
        : (microphones.find((m) => m.id === prefs.micId)?.name ?? 'default');
  const microphoneTitle = noSound
    ? `Microphone unavailable: ${soundUnavailable}`
    : microphoneName === null
      ? 'Microphone off'
      : `Microphone: ${microphoneName}`;
  const systemAudioOn = prefs.systemAudio && !noSound;
  const cameraList = cameras.filter((camera) => camera.deviceId !== 'default');
  const keystrokeLabel = keystrokeMode === null ? KEYSTROKE_LABELS.off : KEYSTROKE_LABELS[keystrokeMode];
  return (
    <div className="flex items-center gap-1">
      <DeviceMenu
        label="Microphone"
        value={prefs.micId}
        onChoose={(micId) => bar.changePrefs({ micId })}
        trigger={
          <HudIconButton title={microphoneTitle} data-sound-unavailable={noSound ? '' : undefined} pressed={microphoneName !== null}>
            {microphoneName === null ? <MicOff /> : <Mic />}
          </HudIconButton>
        }
      >
        <MenuRadioItem value="off">No microphone</MenuRadioItem>
        <MenuRadioItem value="" disabled={noSound} title={soundUnavailable ?? undefined}>
          Default microphone
        </MenuRadioItem>
        {microphones.length > 0 && <MenuSeparator />}
        {microphones.map((microphone) => (
          <MenuRadioItem key={microphone.id} value={microphone.id} disabled={noSound} title={soundUnavailable ?? undefined}>
            {microphone.name}
            {microphone.isDefault ? ' (default)' : ''}
          </MenuRadioItem>
        ))}
      </DeviceMenu>
      <HudIconButton
        title={noSound ? `System audio unavailable: ${soundUnavailable}` : prefs.systemAudio ? 'System audio on' : 'System audio off'}
        pressed={systemAudioOn}
        aria-disabled={noSound || undefined}
        // Not disabled, so that the reason shows on hover; a press changes nothing while sound is out.
        onClick={() => {
          if (!noSound) bar.changePrefs({ systemAudio: !prefs.systemAudio });
        }}
        className={noSound ? 'opacity-40' : undefined}
      >
        {systemAudioOn ? <Volume2 /> : <VolumeX />}
      </HudIconButton>
      <DeviceMenu
        label="Camera"
        value={prefs.cameraId ?? NO_CAMERA}
        onChoose={(value) => bar.chooseCamera(value === NO_CAMERA ? null : value)}
        trigger={
          <HudIconButton title={prefs.cameraId === null ? 'No camera' : 'Camera'} pressed={prefs.cameraId !== null}>
            {prefs.cameraId === null ? <CameraOff /> : <Camera />}
          </HudIconButton>
        }
      >
        <MenuRadioItem value={NO_CAMERA}>No camera</MenuRadioItem>
        <MenuRadioItem value="">Default camera</MenuRadioItem>
        {cameraList.length > 0 && <MenuSeparator />}
        {cameraList.map((camera, index) => (
          <MenuRadioItem key={camera.deviceId} value={camera.deviceId}>
            {camera.label === '' ? `Camera ${index + 1}` : camera.label}
          </MenuRadioItem>
        ))}
      </DeviceMenu>
      <HudIconButton
        title={prefs.clickHighlights ? 'Click highlights on' : 'Click highlights off'}
        pressed={prefs.clickHighlights}
        onClick={() => bar.changePrefs({ clickHighlights: !prefs.clickHighlights })}
      >
        <MousePointerClick />
      </HudIconButton>
      <HudIconButton
        title={keystrokeLabel}
        data-keystrokes={keystrokeMode ?? 'unset'}
        pressed={keystrokeMode !== null && keystrokeMode !== 'off'}
        onClick={() => void bar.toggleKeystrokes()}
      >
        <Keyboard />
      </HudIconButton>
    </div>
  );
}

const MODE_ICONS: Readonly<Record<RecordMode, ReactNode>> = {
  gif: <ImagePlay />,
  quick: <Video />,
  studio: <Clapperboard />,
};

function ModeButton({ bar, state, mode, hint }: Omit<FaceProps, 'os'> & { readonly mode: RecordMode; readonly hint: string | null }) {
  const highlighted = state.recordMode === mode;
  const counting = state.countdown?.kind === 'record' && state.countdown.mode === mode;
  const confirming = highlighted && state.armed === 'record';
  return (
    <button
      type="button"
      data-mode={mode}
      title={counting ? 'Cancel the countdown' : RECORD_MODE_LABELS[mode]}
      disabled={bar.busy}
      onClick={() => bar.recordWithCountdown(mode)}
      className={cn(
        // Sized by what they hold, so a pair shares its row by need: the one with a key badge
        // ("Alt+Enter" on Linux) keeps its whole label.
        'flex h-11 min-w-0 flex-auto items-center gap-2 rounded-lg px-3 text-left text-sm font-medium transition-colors',
        'disabled:pointer-events-none disabled:opacity-40 [&_svg]:size-4.5 [&_svg]:shrink-0',
        highlighted ? 'bg-hud-accent text-white hover:bg-hud-accent-hover' : 'text-hud-fg hover:bg-hud-hover',
        confirming && 'ring-2 ring-white/70',
      )}
    >
      {MODE_ICONS[mode]}
      <span className="min-w-0 flex-1 truncate">
        {counting ? `Starting in ${state.countdown?.value}…` : RECORD_MODE_LABELS[mode]}
      </span>
      {hint !== null && !counting && <HudKey className={highlighted ? 'bg-white/20 text-white' : ''}>{hint}</HudKey>}
    </button>
  );
}

/** The video tools: where to record, with what, and how. */
export function VideoFace({ bar, state, os, areaSettings }: FaceProps & { readonly areaSettings: AreaSettingsActions }) {
  const hints = enterKeyHints(os, state.recordMode);
  const recordingAvailable = bar.recordModes().length > 0;
  const counting = state.countdown !== null;
  return (
    <HudPanel data-face="record" className="flex w-[376px] flex-col gap-2 p-2">
      <div className="flex items-center gap-1">
        <CloseButton onClose={() => void bar.closeButton()} />
        <FaceSwitch view="record" disabled={bar.busy || counting} onChange={(view) => bar.setView(view)} />
        <MessageLine message={state.message} />
        {state.permission !== false && recordingAvailable && (
          <TimerMenu
            seconds={state.selfTimer.record}
            title="Self-timer for recordings"
            menuLabel="Recording self-timer"
            disabled={counting}
            onChoose={(seconds) => bar.setSelfTimer('record', seconds)}
          />
        )}
        {bar.services().teleprompterFeature && (
          <TeleprompterToggle on={state.prefs.prompter} onToggle={() => void bar.togglePrompter()} />
        )}
        <OpenLibraryButton onOpen={() => bar.openLibrary()} />
      </div>
      {!recordingAvailable ? (
        <Notice title="Screen recording" os={os} />
      ) : (
        <>
          <div className="flex flex-col gap-1 rounded-lg bg-black/20 p-1">
            <SourceRow bar={bar} state={state} areaSettings={areaSettings} />
            <div className="mx-1 h-px bg-hud-line" />
            <ToggleRow bar={bar} state={state} />
            {state.soundUnavailable !== null && (
              <p data-sound-reason="" className="px-1.5 pb-0.5 text-2xs text-hud-fg-muted">
                {state.soundUnavailable}
              </p>
            )}
          </div>
          {state.permission === false ? (
            <PermissionButton asked={state.permissionAsked} onPress={() => void bar.allowScreenAccess()} />
          ) : (
            <div className="flex flex-col gap-1.5">
              <div className="flex gap-1 rounded-lg bg-black/20 p-1">
                <ModeButton bar={bar} state={state} mode="gif" hint={hints.gif} />
                <ModeButton bar={bar} state={state} mode="quick" hint={hints.quick} />
              </div>
              <div className="flex items-center gap-1 rounded-lg bg-black/20 p-1">
                <ModeButton bar={bar} state={state} mode="studio" hint={hints.studio} />
                <span title={studioHelp(os)} className="flex size-8 items-center justify-center text-hud-fg-faint">
                  <CircleQuestionMark className="size-4" />
                </span>
              </div>
            </div>
          )}
        </>
      )}
    </HudPanel>
  );
}

/** The face of a capture kind this system lacks. */
export function Notice({ title, os }: { readonly title: string; readonly os: PlatformOs }) {
  return (
    <div className="flex flex-col items-center gap-1 rounded-lg bg-black/20 px-4 py-6 text-center">
      <span className="text-sm font-semibold">{title}</span>
      <span className="text-xs text-hud-fg-muted">{unavailable_on(os)}</span>
    </div>
  );
}

