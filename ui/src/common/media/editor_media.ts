import type { ComponentType, ReactNode } from 'react';
import type { MediaKind } from './media_kinds';

/** A picture, GIF or clip of the shelf as the editor places it. */
export interface OverlaySource {
  readonly id: string;
  readonly kind: 'picture' | 'gif' | 'video';
  readonly name: string;
  readonly width: number;
  readonly height: number;
  readonly durationMs: number | null;
  readonly urls: Readonly<Record<string, { readonly original?: string; readonly mp4?: string }>>;
}

/** A sound of the shelf as the editor places it. */
export interface AudioItem {
  readonly id: string;
  readonly name: string;
  readonly durationMs: number | null;
  readonly url: string | null;
}

export interface UrlsResolverProps {
  readonly mediaIds: readonly string[];
  readonly onUrls: (answer: unknown) => void;
}

export interface MediaPickerOpener<Picked> {
  readonly open: boolean;
  readonly onOpenChange: (open: boolean) => void;
  readonly onPick: (picked: Picked) => void;
  readonly kinds?: readonly MediaKind[];
  readonly initialTab?: 'recent' | 'all' | 'inUse' | 'upload' | 'gifs';
  readonly title?: string;
}

/** How the editor reaches the account's media shelf; given only while a backend client is signed in. */
export interface EditorCloudMedia {
  readonly overlay: {
    readonly UrlsResolver: ComponentType<UrlsResolverProps>;
    readonly Picker: ComponentType<MediaPickerOpener<OverlaySource>>;
    /** Puts a picture on the shelf (graphics and frame backgrounds); absent where uploads are not served. */
    readonly uploadPicture?: (file: File) => Promise<OverlaySource>;
  };
  readonly audio: {
    readonly UrlsResolver: ComponentType<UrlsResolverProps>;
    readonly Picker: ComponentType<MediaPickerOpener<AudioItem>>;
    readonly saveRecording: (recording: Blob, durationMs: number, fileName?: string) => Promise<AudioItem>;
    readonly desktop: boolean;
    readonly openMicrophoneSettings: () => void;
  };
}

/** Surrounds the pieces the adapters draw, as the editor's backend client scope does. */
export type MediaWrap = (content: ReactNode) => ReactNode;
